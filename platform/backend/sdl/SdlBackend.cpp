// The SDL2 backend: one window that is the emulated screen, a streaming
// texture that the framebuffer's dirty rectangles are copied into, SDL's
// event queue as the program's native input, and a queued SDL audio
// device for a movie's sound.
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/SdlInput.h"
#include "platform/kernel/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

namespace {

constexpr ScreenSize WINDOW_SCREEN{1024, 768};
constexpr int DEFAULT_REFRESH_HZ = 60;

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(InputScript script) : script_(std::move(script)) {}

  ~SdlBackend() override {
    CloseAudio();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // SDL counts its users: another backend may still have a window open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }

  bool Open(const SdlBackendOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, options.SaverRun ? "0" : "1");
    // Interrupts and terminations end the program as they would any other,
    // rather than arriving as a close request the program may refuse.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface is the display's own framebuffer, not a texture
    // of a (perhaps software) 3D renderer: copying the changed rectangles
    // is then all a present costs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL cannot open the display", error);

    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return Fail("SDL finds no display", error);
    ScreenSize size =
        options.Size.value_or(options.SaverRun ? ScreenSize{desktop.w, desktop.h} : WINDOW_SCREEN);
    if (options.SaverRun) {
      window_ = SDL_CreateWindow("Glimmer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      window_ = SDL_CreateWindow("Glimmer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.Width, size.Height, 0);
    }
    if (window_ == nullptr) return Fail("SDL cannot open a window", error);
    // A window of the screen's own size takes the changed rectangles
    // straight into its surface, so a small change costs a small copy.
    // Any other size goes through a renderer that scales the whole screen.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    useSurface_ = windowWidth == size.Width && windowHeight == size.Height &&
                  SDL_GetWindowSurface(window_) != nullptr;
    if (!useSurface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (renderer_ == nullptr) return Fail("SDL cannot draw into its window", error);
    }

    SDL_DisplayMode mode{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : DEFAULT_REFRESH_HZ;
    frameMs_ = std::max<Uint64>(1, 1000 / static_cast<Uint64>(hz));

    // Keys arrive as key events with the character worked out here, so
    // text input events would only bring each character a second time.
    SDL_StopTextInput();
    if (options.SaverRun) {
      SDL_ShowCursor(SDL_DISABLE);
      SDL_RaiseWindow(window_);
    }
    Screen().Resize(size.Width, size.Height);
    return true;
  }

  const char* Name() const override { return "sdl"; }

  void PumpInput(std::vector<InputEvent>& out) override {
    DrainEvents();
    PresentIfDue();
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    script_.Run(PlatformClock().Now(), Screen(), out);
  }

  std::optional<std::uint64_t> NextInputTime() const override { return script_.NextTime(); }

  void Wait(std::optional<std::uint64_t> deadline) override {
    Clock& clock = PlatformClock();
    const std::optional<std::uint64_t> next = script_.NextTime();
    if (next && (!deadline || *next < *deadline)) deadline = next;

    DrainEvents();
    PresentIfDue();
    if (!pending_.empty()) return;
    // The virtual clock does not wait for real time: it jumps, once the
    // window has had its say.
    if (clock.IsVirtual() && deadline) {
      clock.WaitUntil(*deadline);
      return;
    }
    for (;;) {
      int timeout = -1;
      if (deadline && !clock.IsVirtual()) {
        const std::uint64_t now = clock.Now();
        if (now >= *deadline) return;
        timeout = static_cast<int>(std::min<std::uint64_t>(*deadline - now, INT_MAX));
      }
      // A present held back by the refresh rate is due in its own time.
      if (PresentWanted()) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 due = lastPresent_ + frameMs_;
        const int untilFrame = due > now ? static_cast<int>(due - now) : 0;
        timeout = timeout < 0 ? untilFrame : std::min(timeout, untilFrame);
      }
      SDL_Event event;
      const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
      if (got != 0) {
        TranslateSdlEvent(event, Screen().Width(), Screen().Height(), pending_);
        HandleWindowEvent(event);
        DrainEvents();
      }
      PresentIfDue();
      if (!pending_.empty()) return;
    }
  }

  bool StopRequested() const override { return script_.Stopped(); }

  void SetPointerVisible(bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  bool OpenAudio(int sampleRate, int channels) override {
    CloseAudio();
    // A display without a sound device still shows the movie, silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    // No changes allowed: SDL converts to what the device takes.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void QueueAudio(const std::int16_t* samples, std::size_t count) override {
    if (audio_ == 0 || count == 0) return;
    SDL_QueueAudio(audio_, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
  }

  void CloseAudio() override {
    if (audio_ == 0) return;
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static bool Fail(const char* what, std::string* error) {
    *error = std::string(what) + ": " + SDL_GetError() +
             " (GLIMMER_BACKEND=headless runs without a display)";
    return false;
  }

  void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      TranslateSdlEvent(event, Screen().Width(), Screen().Height(), pending_);
      HandleWindowEvent(event);
    }
  }

  void HandleWindowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      redraw_ = true;
    }
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      InputEvent activation;
      activation.Type = InputEvent::Kind::Activation;
      activation.Command = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
      pending_.push_back(activation);
    }
  }

  bool PresentWanted() const { return redraw_ || Screen().HasDirty(); }

  // Presents when something changed and a refresh has passed since the
  // last present; otherwise the dirty rectangles wait in the framebuffer.
  void PresentIfDue() {
    if (!PresentWanted()) return;
    if (presentedOnce_ && SDL_GetTicks64() < lastPresent_ + frameMs_) return;
    PresentNow();
    lastPresent_ = SDL_GetTicks64();
    presentedOnce_ = true;
  }

  // Copies the changed rectangles into the window's surface and shows them.
  void PresentToSurface() {
    Framebuffer& screen = Screen();
    std::vector<RECT> dirty = screen.TakeDirty();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (redraw_) dirty.assign(1, RECT{0, 0, screen.Width(), screen.Height()});
    redraw_ = false;
    std::vector<SDL_Rect> areas;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        screen.Row(0), screen.Width(), screen.Height(), 32,
        screen.Width() * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    for (const RECT& r : dirty) {
      SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_Rect target = area;
      SDL_BlitSurface(source, &area, surface, &target);
      areas.push_back(area);
    }
    SDL_FreeSurface(source);
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
  }

  void PresentNow() {
    if (useSurface_) {
      PresentToSurface();
      return;
    }
    Framebuffer& screen = Screen();
    std::vector<RECT> dirty = screen.TakeDirty();
    if (texture_ == nullptr || textureWidth_ != screen.Width() ||
        textureHeight_ != screen.Height()) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   screen.Width(), screen.Height());
      textureWidth_ = screen.Width();
      textureHeight_ = screen.Height();
      // Mouse positions come back in screen pixels whatever the window's size.
      SDL_RenderSetLogicalSize(renderer_, textureWidth_, textureHeight_);
      dirty.assign(1, RECT{0, 0, textureWidth_, textureHeight_});
    }
    redraw_ = false;
    if (texture_ == nullptr) return;
    for (const RECT& r : dirty) {
      const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_UpdateTexture(texture_, &area, screen.Row(r.top) + r.left,
                        screen.Width() * static_cast<int>(sizeof(std::uint32_t)));
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  InputScript script_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool useSurface_ = false;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<InputEvent> pending_;
  Uint64 frameMs_ = 1000 / DEFAULT_REFRESH_HZ;
  Uint64 lastPresent_ = 0;
  bool presentedOnce_ = false;
  // A new window shows nothing yet: its first present draws it all.
  bool redraw_ = true;
  SDL_AudioDeviceID audio_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SdlBackendOptions options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  auto backend = std::make_unique<SdlBackend>(std::move(options.Script));
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}
