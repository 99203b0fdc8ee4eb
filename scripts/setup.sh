# Shared by the README's commands: installs the Debian packages the build
# needs (when run as root) and configures and builds one build tree.
# Usage: source scripts/setup.sh; glimmer_build BUILD_DIR [CMAKE_ARGS...]

GLIMMER_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

GLIMMER_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcrypt-dev libjpeg-dev libpng-dev libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  xvfb xauth dpkg-dev libdbus-1-dev dbus-daemon
  xdotool x11-xkb-utils fonts-dejavu-core
  libwayland-dev sway grim wtype
)

glimmer_install_packages() {
  local missing=()
  local p
  for p in "${GLIMMER_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Glimmer needs these Debian packages. Install them, then run this command again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2 || true
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

glimmer_build() {
  local dir="$1"; shift
  glimmer_install_packages
  cmake -S "$GLIMMER_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
