/*
 * Computes the effect frames of one picture without a window and writes them as bitmap files.
 * RunGlimmerFrames parses the options, loads the picture, settles its background and pixel layout,
 * then gives each chosen effect one buffer and fills it anew for frames 2 to 9. The background
 * colour travels through the global TheShowSettings, so it has to be set before the picture is
 * decoded and again before the brush is made. The random seed is set through a global source too,
 * ahead of the first frame.
 */
#include "tools/glimmer-frames/GlimmerFrames.h"

#include "platform/gdi/Objects.h"
#include "platform/gdi/Palette.h"
#include "show/BitmapLoader.h"
#include "render/EffectId.h"
#include "render/EffectPass.h"
#include "render/FrameBuffers.h"
#include "render/Random.h"
#include "show/ShowSession.h"
#include "saverfile/ShowSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
// The size of a BMP file header, which the image block in memory lacks and WriteFrame puts in
// front.
constexpr std::size_t FILE_HEADER_SIZE = 14;

constexpr char USAGE[] =
    "usage: glimmer-frames IMAGE.BMP OUTDIR [--effects LIST] [--background R,G,B] [--seed N]\n"
    "  writes frames 2 to 9 of each effect as OUTDIR/EFFECT-F.bmp, e.g. Twirl-5.bmp\n"
    "  IMAGE may be a BMP or a photo (JPEG, PNG, GIF, WebP, TIFF), fitted to 640 x 480 as the show fits it\n"
    "  --effects     a comma-separated list of Twirl, Flip, Invert, FadeOut, Wipe, DropOut (default: all)\n"
    "  --background  the entry's background colour, 0 to 255 each (default: 0,0,0)\n"
    "  --seed        a fixed seed for Fade Out's random pattern (default: the time of day)\n";

struct Options {
  std::string Image;
  std::string OutDir;
  // Indexed by effect number. The numbers start at 1, hence the extra slot for 0.
  std::array<bool, EFFECT_COUNT + 1> Effects{};
  std::array<int, 3> Background{0, 0, 0};
  std::optional<std::uint32_t> Seed;
  bool Help = false;
};

// std::getline yields no empty part after a closing comma, so that part is added by hand: "1,2,"
// gives "1", "2" and "", and the caller can refuse it. An empty text gives no parts.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// Accepts a text only if the whole of it is a number that fits the type. "12x" fails because
// reading stops before the end, and " 12" and "+12" fail because std::from_chars skips neither
// blanks nor a plus sign.
template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end;
}

// Returns 0 for an unknown name, which is free because effects count from 1. Case is ignored, but
// the lengths must agree, so "Fli" does not find Flip. The casts to unsigned char are needed since
// std::tolower is undefined for negative values.
int EffectByName(const std::string& name) {
  for (int n = 1; n <= EFFECT_COUNT; ++n) {
    const std::string_view known = EffectName(n);
    if (std::equal(known.begin(), known.end(), name.begin(), name.end(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); })) {
      return n;
    }
  }
  return 0;
}

// The options, or nothing after saying what is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
  Options options;
  options.Effects.fill(true);
  std::vector<std::string> operands;
  auto fail = [&](const std::string& message) {
    err << "glimmer-frames: " << message << "\n" << USAGE;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    // Both --seed=5 and --seed 5 are understood. The first form is split at the equals sign; only
    // the second one takes the next argument, and it fails when there is none.
    const bool takesValue = arg == "--effects" || arg == "--background" || arg == "--seed";
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    } else if (takesValue) {
      if (i + 1 == args.size()) return fail(arg + " needs a value");
      value = args[++i];
    }
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--effects") {
      // The list replaces the default of all effects, and also what an earlier --effects chose.
      options.Effects.fill(false);
      for (const std::string& name : Split(value)) {
        const int n = EffectByName(name);
        if (n == 0) return fail("unknown effect '" + name + "'");
        options.Effects[static_cast<std::size_t>(n)] = true;
      }
    } else if (arg == "--background") {
      const auto parts = Split(value);
      bool sound = parts.size() == 3;
      // The test of sound in the loop condition keeps parts from being indexed when there are not
      // three of them, and stops at the first bad number.
      for (std::size_t c = 0; sound && c < 3; ++c) {
        sound = ParseNumber(parts[c], options.Background[c]) && options.Background[c] >= 0 &&
                options.Background[c] <= 255;
      }
      if (!sound) return fail("--background takes R,G,B, each 0 to 255: '" + value + "'");
    } else if (arg == "--seed") {
      // The unsigned 32-bit type sets the range: ParseNumber refuses both -1 and 4294967296.
      std::uint32_t seed = 0;
      if (!ParseNumber(value, seed)) return fail("--seed takes a number from 0 to 4294967295: '" + value + "'");
      options.Seed = seed;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else {
      operands.push_back(arg);
    }
  }
  // Comes before the operands are counted, so --help works alone. A wrong option is still
  // reported, as it has returned by now.
  if (options.Help) return options;
  if (operands.size() != 2) return fail("expects IMAGE.BMP and OUTDIR");
  options.Image = operands[0];
  options.OutDir = operands[1];
  return options;
}

// The entry's background as the show makes it: BackTriple, and for 4-
// and 8-bit pictures the nearest entry of the image's palette.
void MakeBackground(const Options& options, LoadedImage& image) {
  TheShowSettings = ShowSettings{};
  TheShowSettings.BackColor = {static_cast<std::int16_t>(options.Background[0]),
                               static_cast<std::int16_t>(options.Background[1]),
                               static_cast<std::int16_t>(options.Background[2])};
  image.ImagePalette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(image.PaletteBuffer.data()));
  CreateBackgroundBrush(image);
  // The brush and the palette serve only the call above. Their handles are cleared after deletion
  // so that the image does not keep handles of objects that are gone.
  DeleteObject(image.BackgroundBrush);
  DeleteObject(image.ImagePalette);
  image.BackgroundBrush = nullptr;
  image.ImagePalette = nullptr;
}

// The block already starts with the information header and colour table, so only the file header
// is added. The offset to the pixels counts from the start of the file: with a 40-byte header and
// 256 colours of 4 bytes, bitsOffset is 1064 and the header gets 1078.
bool WriteFrame(const std::filesystem::path& path, const std::vector<std::uint8_t>& block, std::uint32_t bitsOffset) {
  std::array<std::uint8_t, FILE_HEADER_SIZE> header{'B', 'M'};
  const auto put = [&](std::size_t at, std::uint32_t v) {
    // BMP fields are stored low byte first, whatever the machine's own order: 1078 becomes 36 04
    // 00 00 in hex.
    for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(2, static_cast<std::uint32_t>(FILE_HEADER_SIZE + block.size()));
  put(10, static_cast<std::uint32_t>(FILE_HEADER_SIZE + bitsOffset));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  // Flushing before the test brings out errors that buffering would hide, such as a full disk. A
  // file that could not be opened is caught here as well, because its stream stays in the failed
  // state.
  return static_cast<bool>(file.flush());
}

}  // namespace

int RunGlimmerFrames(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<Options> parsed = ParseOptions(args, err);
  if (!parsed) return EXIT_USAGE;
  const Options& options = *parsed;
  if (options.Help) {
    out << USAGE;
    return 0;
  }

  std::error_code error;
  if (!std::filesystem::is_regular_file(options.Image, error)) {
    err << "glimmer-frames: " << options.Image << " is not a file\n";
    return EXIT_FAILED;
  }
  LoadedImage image;
  // A photo's transparent pixels take the background as it is decoded.
  TheShowSettings.BackColor = {static_cast<std::int16_t>(options.Background[0]),
                               static_cast<std::int16_t>(options.Background[1]),
                               static_cast<std::int16_t>(options.Background[2])};
  if (!ReadImageFile(image, options.Image)) {
    err << "glimmer-frames: " << options.Image << " is neither a bitmap that can be read nor a photo that can be decoded\n";
    return EXIT_FAILED;
  }
  if (ExceedsPixelLimit(image)) {
    err << "glimmer-frames: " << options.Image << " has more than " << MAX_IMAGE_PIXELS
        << " pixels; the show computes no effects for it\n";
    return EXIT_FAILED;
  }
  MakeBackground(options, image);
  const PixelLayout layout = MakePixelLayout(image);
  if (!layout.Usable()) {
    err << "glimmer-frames: " << options.Image << " has no pixels to turn into frames\n";
    return EXIT_FAILED;
  }
  // Only a warning: the frames are still computed and written, and the status can still be 0.
  if (layout.NoPixels) {
    err << "glimmer-frames: " << options.Image
        << " is a two-colour or compressed bitmap: its frames get no pixels, as in the show\n";
  }
  // The error code is not looked at, since the directory check that follows decides. It also
  // covers a path that exists but is a file.
  std::filesystem::create_directories(options.OutDir, error);
  if (!std::filesystem::is_directory(options.OutDir)) {
    err << "glimmer-frames: cannot make the directory " << options.OutDir << "\n";
    return EXIT_FAILED;
  }

  FrameBuffers buffers;
  for (int n = 1; n <= EFFECT_COUNT; ++n) {
    if (!options.Effects[static_cast<std::size_t>(n)]) continue;
    // Each buffer is as large as the whole image block, not just its pixels, because WriteFrame
    // writes it out with header and colour table. Effects that were not chosen get no buffer and
    // are skipped below through Present.
    if (!buffers.Allocate(n, image.ImageBlock.size())) {
      err << "glimmer-frames: no memory for the frames of " << EffectName(n) << "\n";
      return EXIT_FAILED;
    }
    buffers.Lock(n, image.ImageBlock, image.BitsOffset);
  }
  // Set ahead of Reseed, so that the fixed seed is in place when the generator is seeded. The
  // lambda holds its own copy of the number.
  if (options.Seed) SetSeedSource([seed = *options.Seed] { return seed; });
  Reseed();
  int written = 0;
  for (int frame = 2; frame <= 9; ++frame) {
    // One pass for all effects, as the show computes them.
    EffectPass pass(layout, image.ImageBits(), frame);
    // Rows count from 1. The effects take turns within a row, so the order of these two loops is
    // part of how the show's computation is repeated.
    for (std::int32_t y = 1; y <= pass.Rows(); ++y) {
      for (int n = 1; n <= EFFECT_COUNT; ++n) {
        if (buffers.Present(n)) pass.ComputeRow(n, y, buffers.Pixels(n, image.BitsOffset));
      }
    }
    // The same buffers serve the next frame, so this one must be on disk before the next pass
    // starts. Two chosen effects give 16 files in all.
    for (int n = 1; n <= EFFECT_COUNT; ++n) {
      if (!buffers.Present(n)) continue;
      const std::filesystem::path path =
          std::filesystem::path(options.OutDir) / (std::string(EffectName(n)) + "-" + std::to_string(frame) + ".bmp");
      if (!WriteFrame(path, buffers[n].Block, image.BitsOffset)) {
        err << "glimmer-frames: cannot write " << path.string() << "\n";
        return EXIT_FAILED;
      }
      ++written;
    }
  }
  SetSeedSource(nullptr);
  out << "glimmer-frames: wrote " << written << " frames to " << options.OutDir << "\n";
  return 0;
}
