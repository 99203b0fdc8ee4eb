// The SDL2 backend: one window that is the emulated screen (whose own
// surface the framebuffer draws into when the two match, or else a
// streaming texture that the dirty rectangles are copied into), SDL's
// event queue as the program's native input, and a queued SDL audio
// device for a movie's sound. In host mode the window is a host's, watched
// by HostWindowWatch, and the program waits on that watch's connection.
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/HostWindowWatch.h"
#include "platform/backend/sdl/QuietAlsa.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/X11DesktopSize.h"
#include "platform/backend/sdl/X11DisplayLoss.h"
#include "platform/backend/sdl/X11HeldPictures.h"
#include "platform/backend/sdl/X11WindowHold.h"
#include "platform/backend/UiScale.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/EndSignals.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include <poll.h>

namespace {

constexpr ScreenSize WINDOW_SCREEN{1024, 768};
constexpr int DEFAULT_REFRESH_HZ = 60;
constexpr int SIGNAL_CHECK_MS = 50;
// The message loop asks for input many times in a burst around each
// message it handles; the display is asked at most this often meanwhile
// (each ask costs several system calls). A wait always asks first.
constexpr Uint64 DRAIN_INTERVAL_MS = 4;
// A host's window smaller than this is a preview: it shows the show of
// the X screen's size, scaled down, so it looks as the real one will.
constexpr ScreenSize SMALLEST_HOST_SCREEN{640, 480};
// How often a protected saver tries again to take its window back while
// another X client keeps the keyboard or the pointer from it.
constexpr Uint64 HOLD_RETRY_MS = 100;

// The desktop's Xft.dpi, asked of the X server on a connection of our own
// (SDL has none open yet); none off X11 or where no desktop set it.
std::optional<int> ReadXftDpi() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return std::nullopt;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const char* resources = XResourceManagerString(display);
  std::optional<int> dpi = resources != nullptr ? FindXftDpi(resources) : std::nullopt;
  XCloseDisplay(display);
  return dpi;
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(InputScript script) : script_(std::move(script)) {}

  ~SdlBackend() override {
    CloseAudio();
    // With the X server gone, SDL's teardown would wait for it forever;
    // the window went with the server, and the process is ending.
    if (X11DisplayGone()) {
      (void)host_.release();
      (void)held_.release();
      return;
    }
    // The screen's content goes with the backend: it is not copied out of
    // the window's surface first.
    if (Screen().UsesLentMemory()) Screen().Resize(1, 1);
    DestroyWindow();
    // The desktop's saver, held off while the show ran, may start again.
    if (inhibited_) SDL_EnableScreenSaver();
    // SDL counts its users: another backend may still have a window open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }

  bool Open(const SdlBackendOptions& options, std::string* error) {
    // SDL's own handlers would make SIGINT and SIGTERM a close request the
    // program may refuse; the program's (EndSignals) end it instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface is the display's own framebuffer, not a texture
    // of a (perhaps software) 3D renderer: copying the changed rectangles
    // is then all a present costs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The name and reason the desktop's saver is shown while SDL holds it off.
    SDL_SetHint(SDL_HINT_APP_NAME, "Glimmer");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Glimmer is showing its screen saver");
    EndProgramWhenXDisplayGoes();
    if (options.Host) return OpenHost(options, error);

    inhibited_ = options.SaverRun;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, options.SaverRun ? "0" : "1");
    // SDL's start takes a while: the X server's own answer comes first, and
    // SDL's, the one the window is made at, follows (the same as a rule).
    if (options.SaverRun && options.ScreenSizeKnown) {
      std::optional<ScreenSize> early = options.Size;
      if (!early && SdlWillUseX11()) early = QueryX11FirstDisplaySize();
      if (early) options.ScreenSizeKnown(early->Width, early->Height);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL cannot open the display", error);

    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return Fail("SDL finds no display", error);
    SetUiScale(ChooseUiScale(UiScaleFacts{options.Scale, ReadXftDpi(), desktop.h}));
    ScreenSize size =
        options.Size.value_or(options.SaverRun ? ScreenSize{desktop.w, desktop.h} : WINDOW_SCREEN);
    if (!options.SaverRun) size = ScreenSize{size.Width * UiScale(), size.Height * UiScale()};
    if (options.SaverRun && options.ScreenSizeKnown) options.ScreenSizeKnown(size.Width, size.Height);
    if (options.SaverRun) {
      window_ = OpenFullScreenWindow(desktop);
    } else {
      window_ = SDL_CreateWindow("Glimmer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.Width, size.Height, 0);
    }
    if (window_ == nullptr) return Fail("SDL cannot open a window", error);
    if (!ChooseDrawing(size)) return Fail("SDL cannot draw into its window", error);
    ReadRefreshRate();

    // Characters come from SDL's text input, as the desktop's layout and
    // input method make them.
    SDL_StartTextInput();
    WatchX11Connection();
    if (options.SaverRun) {
      SDL_ShowCursor(SDL_DISABLE);
      SDL_RaiseWindow(window_);
    }
    return true;
  }

  // Host mode: the window is the host's. The desktop's saver stays
  // allowed (holding it off makes XScreenSaver end the show), SDL's input
  // is not the program's, and the pointer is left as the host has it.
  bool OpenHost(const SdlBackendOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Host windows are X windows (SDL_VIDEODRIVER still has the last word).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    host_ = HostWindowWatch::Open(options.Host->Id, error);
    if (!host_) return false;
    if (options.HostWindowFound) options.HostWindowFound();
    hostSize_ = options.Size;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL cannot open the display", error);
    // SDL's video start put its own X error handler in place.
    HostWindowWatch::InstallErrorHandler();
    // A window that goes away meanwhile fails in SDL in its own words, or
    // not at all: whether it is still there is asked once SDL has it.
    const bool attached = AttachHostWindow();
    if (!host_->StillThere()) {
      *error = host_->NotThereMessage();
      return false;
    }
    if (!attached) {
      char number[32];
      SDL_snprintf(number, sizeof number, "0x%lx", static_cast<unsigned long>(host_->Window()));
      *error = std::string("SDL cannot draw in window ") + number + ": " + SDL_GetError();
      return false;
    }
    ReadRefreshRate();
    SDL_StopTextInput();
    return true;
  }

  const char* Name() const override { return "sdl"; }

  void PumpInput(std::vector<InputEvent>& out) override {
    if (X11DisplayGone()) return;
    DrainEvents(SDL_GetTicks64() - lastDrain_ >= DRAIN_INTERVAL_MS);
    PresentIfDue();
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    script_.Run(PlatformClock().Now(), Screen(), out);
  }

  std::optional<std::uint64_t> NextInputTime() const override { return script_.NextTime(); }

  void Wait(std::optional<std::uint64_t> deadline) override {
    if (X11DisplayGone()) return;
    Clock& clock = PlatformClock();
    const std::optional<std::uint64_t> next = script_.NextTime();
    if (next && (!deadline || *next < *deadline)) deadline = next;

    DrainEvents();
    PresentIfDue();
    // A stop the script has just given, or a host's window found gone while
    // input was pumped, is the program's to act on now: nothing on the
    // display would wake it for that.
    if (!pending_.empty() || StopRequested() || EndSignalled() || SignalWaiting()) return;
    // The virtual clock does not wait for real time: it jumps, once the
    // window has had its say.
    if (clock.IsVirtual() && deadline) {
      clock.WaitUntil(*deadline);
      return;
    }
    for (;;) {
      const std::optional<int> untilDeadline = PollTimeoutUntil(clock, deadline);
      if (!untilDeadline) return;
      int timeout = *untilDeadline;
      // A window still to be taken back is tried again in its own time.
      if (holdLost_) timeout = timeout < 0 ? HOLD_RETRY_MS : std::min<int>(timeout, HOLD_RETRY_MS);
      // A present held back by the refresh rate is due in its own time.
      if (PresentWanted()) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 due = lastPresent_ + frameMs_;
        const int untilFrame = due > now ? static_cast<int>(due - now) : 0;
        timeout = timeout < 0 ? untilFrame : std::min(timeout, untilFrame);
      }
      WaitForEvents(timeout);
      PresentIfDue();
      if (!pending_.empty() || StopRequested() || EndSignalled() || SignalWaiting()) return;
    }
  }

  // A host's window that is gone ends the program as the host meant.
  bool StopRequested() const override { return script_.Stopped() || (host_ && host_->Gone()); }

  void SetPointerVisible(bool visible) override {
    if (host_ || X11DisplayGone()) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  // A host's window is the host's to grab; its locker asks for any
  // password. On X11 the window is also held: mapped again, raised and
  // grabbed again whenever another client unmaps it or it loses the
  // focus, since the X server lets a grab go with the window.
  void SetInputGrab(bool grab) override {
    if (host_ || window_ == nullptr || X11DisplayGone()) return;
    const SDL_bool on = grab ? SDL_TRUE : SDL_FALSE;
    SDL_SetWindowKeyboardGrab(window_, on);
    SDL_SetWindowMouseGrab(window_, on);
    if (x11_ == nullptr) return;
    holdWanted_ = grab;
    holdLost_ = grab;
    if (grab) {
      KeepHold();
    } else {
      ReleaseX11Window(x11_);
    }
  }

  bool OpenAudio(int sampleRate, int channels) override {
    CloseAudio();
    // A display without a sound device still shows the movie, silently;
    // that is said once, and the device is not asked for again this run.
    if (noSound_) return false;
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoSound();
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    // No changes allowed: SDL converts to what the device takes.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_ == 0) {
      const bool result = NoSound();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return result;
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
  bool NoSound() {
    noSound_ = true;
    std::fprintf(stderr, "glimmer: no sound (%s): movies play silently\n", SDL_GetError());
    return false;
  }

  static bool Fail(const char* what, std::string* error) {
    *error = std::string(what) + ": " + SDL_GetError() +
             " (GLIMMER_BACKEND=headless runs without a display)";
    return false;
  }

  // Takes SDL's events, asking the display for new ones first unless
  // askDisplay is false (events already in SDL's queue still come).
  void DrainEvents(bool askDisplay = true) {
    if (askDisplay) {
      lastDrain_ = SDL_GetTicks64();
      SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (host_) continue;
      TranslateSdlEvent(event, Screen().Width(), Screen().Height(), inputState_, pending_);
      HandleWindowEvent(event);
    }
    if (host_ && host_->Update() && !host_->Gone()) FollowHostSize();
    if (askDisplay) KeepHold();
  }

  // Takes the saver's window back (see SetInputGrab) when it was lost,
  // at most once in HOLD_RETRY_MS while another client keeps it.
  void KeepHold() {
    if (!holdLost_) return;
    const Uint64 now = SDL_GetTicks64();
    if (holdTried_ && now - lastHoldTry_ < HOLD_RETRY_MS) return;
    holdTried_ = true;
    lastHoldTry_ = now;
    holdLost_ = !HoldX11Window(x11_, x11Window_);
  }

  // Blocks until something arrives, a signal comes, or timeout ms
  // (-1: no limit) pass.
  void WaitForEvents(int timeout) {
    if (host_) {
      // The host's news comes on our own connection; SDL's events are
      // not the program's in this mode.
      pollfd watched[2] = {{host_->Descriptor(), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
      ::poll(watched, watched[1].fd >= 0 ? 2 : 1, timeout);
      DrainEvents();
      return;
    }
    if (x11_ != nullptr) {
      // Xlib may have read events already (while a present waited for the
      // display): those come first, as the connection would not wake us.
      if (XEventsQueued(x11_, QueuedAlready) == 0) {
        pollfd watched[2] = {{ConnectionNumber(x11_), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
        ::poll(watched, watched[1].fd >= 0 ? 2 : 1, timeout);
      }
      DrainEvents();
      return;
    }
    // SDL's wait starts again after a signal, so it waits in short spans
    // in which an ending signal is noticed.
    if (timeout < 0 || timeout > SIGNAL_CHECK_MS) timeout = SIGNAL_CHECK_MS;
    SDL_Event event;
    const int got = SDL_WaitEventTimeout(&event, timeout);
    if (got != 0) {
      TranslateSdlEvent(event, Screen().Width(), Screen().Height(), inputState_, pending_);
      HandleWindowEvent(event);
      DrainEvents();
    }
  }

  // The X display and window behind an SDL window, when it is an X11 one.
  static bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
  }

  // A saver's window covers the display. On X11 it is a borderless window
  // of the display's size that asks the window manager for full screen
  // before it is first shown: SDL's own full screen waits up to 100 ms for
  // a window manager to move and size the window, as it is shown and
  // again as it closes, and a display without one never does.
  SDL_Window* OpenFullScreenWindow(const SDL_DisplayMode& desktop) {
    SDL_Rect bounds{0, 0, desktop.w, desktop.h};
    SDL_GetDisplayBounds(0, &bounds);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) {
      SDL_Window* window = SDL_CreateWindow("Glimmer", bounds.x, bounds.y, bounds.w, bounds.h,
                                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
      if (window != nullptr && AskX11FullScreen(window)) {
        SDL_ShowWindow(window);
        return window;
      }
      if (window != nullptr) SDL_DestroyWindow(window);
    }
    return SDL_CreateWindow("Glimmer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop.w, desktop.h,
                            SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // Sets _NET_WM_STATE to full screen on a window not yet shown, which is
  // how a window manager is asked before it first sees the window.
  static bool AskX11FullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, &info)) return false;
    ::AskX11FullScreen(info.info.x11.display, info.info.x11.window);
    return true;
  }

  // On X11 the program waits on the display's connection itself, for as
  // long as nothing is due: SDL's own wait would wake it every few tens of
  // milliseconds to look for an ending signal.
  void WatchX11Connection() {
    SDL_SysWMinfo info;
    if (!X11InfoOf(window_, &info)) return;
    x11_ = info.info.x11.display;
    x11Window_ = info.info.x11.window;
  }

  // The emulated screen of a host's window: its own size, or the X
  // screen's for a preview (or GLIMMER_SCREEN's, when given).
  ScreenSize HostScreenSize() const {
    if (hostSize_) return *hostSize_;
    if (host_->Width() < SMALLEST_HOST_SCREEN.Width || host_->Height() < SMALLEST_HOST_SCREEN.Height) {
      return ScreenSize{host_->ScreenWidth(), host_->ScreenHeight()};
    }
    return ScreenSize{host_->Width(), host_->Height()};
  }

  // SDL reads a foreign window's size once, when it takes the window: a
  // new size means taking it again, and drawing anew.
  bool AttachHostWindow() {
    DestroyWindow();
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(host_->Window())));
    if (window_ == nullptr) return false;
    const ScreenSize size = HostScreenSize();
    if (!ChooseDrawing(size)) return false;
    redraw_ = true;
    return true;
  }

  void FollowHostSize() {
    const int oldWidth = Screen().Width();
    const int oldHeight = Screen().Height();
    // A window SDL cannot take again shows nothing more; the host ends us.
    if (!AttachHostWindow()) return;
    if (Screen().Width() != oldWidth || Screen().Height() != oldHeight) {
      InputEvent change;
      change.Type = InputEvent::Kind::DisplayChange;
      pending_.push_back(change);
    }
  }

  // A window of the screen's own size shows its surface: the framebuffer
  // draws straight into it when it has the framebuffer's pixel format, or
  // the changed rectangles are copied into it. Any other size goes
  // through a renderer that scales the whole screen.
  bool ChooseDrawing(const ScreenSize& size) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    useSurface_ = windowWidth == size.Width && windowHeight == size.Height &&
                  SDL_GetWindowSurface(window_) != nullptr;
    Framebuffer& screen = Screen();
    const bool newSize = screen.Width() != size.Width || screen.Height() != size.Height;
    if (useSurface_ && LendSurface(newSize ? std::optional<ScreenSize>(size) : std::nullopt)) return true;
    // A screen of its own, of the size asked for.
    if (screen.UsesLentMemory()) screen.UseOwnMemory();
    if (screen.Width() != size.Width || screen.Height() != size.Height) screen.Resize(size.Width, size.Height);
    if (!useSurface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (renderer_ == nullptr) return false;
    }
    return true;
  }

  // Lets the framebuffer draw into the window's surface, so the screen is
  // held once and a present only tells the display what changed. Only a
  // surface of the screen's size and the framebuffer's pixel format, that
  // needs no locking, can be lent. With a new size the screen starts
  // black in it; without, its content is carried over. False leaves the
  // framebuffer's own memory in use.
  bool LendSurface(std::optional<ScreenSize> newSize = std::nullopt) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    surfaceStale_ = false;
    Framebuffer& screen = Screen();
    const ScreenSize size = newSize.value_or(ScreenSize{screen.Width(), screen.Height()});
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
        surface->w != size.Width || surface->h != size.Height || surface->pitch % 4 != 0) {
      screen.UseOwnMemory();
      return false;
    }
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    if (newSize) {
      screen.UseMemory(pixels, size.Width, size.Height, surface->pitch / 4);
    } else {
      screen.UseMemory(pixels, surface->pitch / 4);
    }
    lentAt_ = SDL_GetTicks();
    HoldPicturesIfLent();
    return true;
  }

  // The framebuffer takes its pixels back before SDL lets the window's
  // surface go (a new size, or the window's end).
  void WithdrawSurface() {
    Screen().HoldPictures(false);
    Screen().UseOwnMemory();
    surfaceStale_ = true;
  }

  void DestroyWindow() {
    WithdrawSurface();
    held_.reset();
    heldTried_ = false;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void ReadRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : DEFAULT_REFRESH_HZ;
    frameMs_ = std::max<Uint64>(1, 1000 / static_cast<Uint64>(hz));
  }

  void HandleWindowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    // SDL lets a window's surface go as it sends a new size; a size sent
    // before the surface was taken (the window's first sizes) leaves it.
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.timestamp >= lentAt_) WithdrawSurface();
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      redraw_ = true;
    }
    // Unmapped by another client, or its focus taken: the grabs have gone
    // (or SDL lets them go).
    const Uint8 what = event.window.event;
    if (holdWanted_ && (what == SDL_WINDOWEVENT_HIDDEN || what == SDL_WINDOWEVENT_MINIMIZED ||
                        what == SDL_WINDOWEVENT_FOCUS_LOST)) {
      holdLost_ = true;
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
    if (!PresentWanted() || window_ == nullptr) return;
    // Drawing into a destroyed window only brings more X errors.
    if (host_ && host_->Gone()) return;
    if (presentedOnce_ && SDL_GetTicks64() < lastPresent_ + frameMs_) return;
    PresentNow();
    lastPresent_ = SDL_GetTicks64();
    presentedOnce_ = true;
  }

  // Shows the changed rectangles of the window's surface, copying them
  // into it first unless the framebuffer draws there itself; the areas
  // owed to pictures the X server holds are copied there by the server.
  void PresentToSurface() {
    Framebuffer& screen = Screen();
    if (surfaceStale_) LendSurface();
    std::vector<RECT> dirty = screen.TakeDirty();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const bool all = redraw_;
    if (redraw_) dirty.assign(1, RECT{0, 0, screen.Width(), screen.Height()});
    redraw_ = false;
    std::vector<SDL_Rect> areas;
    if (screen.UsesLentMemory()) {
      // The memory under an owed area is not the picture's yet.
      if (screen.HasOwed()) dirty = screen.OutsideOwed(dirty);
      for (const RECT& r : dirty) areas.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
      // The server's copies go out with SDL's puts (the areas are apart),
      // which SDL sends and waits for: the server wakes once a present.
      ShowHeldPictures(all, areas.empty());
      if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
      return;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        screen.Row(0), screen.Width(), screen.Height(), 32,
        screen.Stride() * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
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

  // The window's X side keeps the pictures of owed areas once the
  // framebuffer draws into its surface; a picture the server cannot take
  // ends that for the run, and everything is shown again from memory.
  void HoldPicturesIfLent() {
    Framebuffer& screen = Screen();
    if (!screen.UsesLentMemory() || X11DisplayGone()) {
      screen.HoldPictures(false);
      return;
    }
    if (!heldTried_) {
      heldTried_ = true;
      SDL_SysWMinfo info;
      if (X11InfoOf(window_, &info)) held_ = X11HeldPictures::Open(info.info.x11.display, info.info.x11.window);
    }
    screen.HoldPictures(held_ != nullptr);
  }

  void ShowHeldPictures(bool all, bool flush) {
    Framebuffer& screen = Screen();
    if (held_ == nullptr) return;
    if (held_->Show(screen.Owed(), all, flush)) {
      screen.MarkOwedShown();
      return;
    }
    held_.reset();
    screen.HoldPictures(false);
    redraw_ = true;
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
                        screen.Stride() * static_cast<int>(sizeof(std::uint32_t)));
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  InputScript script_;
  std::unique_ptr<HostWindowWatch> host_;
  std::optional<ScreenSize> hostSize_;
  // The desktop's saver is held off (a saver run by hand).
  bool inhibited_ = false;
  SDL_Window* window_ = nullptr;
  Display* x11_ = nullptr;  // the display's connection, on X11
  ::Window x11Window_ = 0;  // and the window's X window
  // A protected saver's window is held (SetInputGrab), and is to be taken
  // back: it was unmapped or lost the focus, or a try did not get it.
  bool holdWanted_ = false;
  bool holdLost_ = false;
  bool holdTried_ = false;
  Uint64 lastHoldTry_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  bool useSurface_ = false;
  // The pictures of owed areas on the X server, asked for once a window.
  std::unique_ptr<X11HeldPictures> held_;
  bool heldTried_ = false;
  // The window's surface was let go (a new size): it is taken again, and
  // lent again if it can be, at the next present.
  bool surfaceStale_ = false;
  Uint32 lentAt_ = 0;  // SDL's ticks when the surface was lent
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<InputEvent> pending_;
  SdlInputState inputState_;
  Uint64 frameMs_ = 1000 / DEFAULT_REFRESH_HZ;
  Uint64 lastPresent_ = 0;
  Uint64 lastDrain_ = 0;
  bool presentedOnce_ = false;
  // A new window shows nothing yet: its first present draws it all.
  bool redraw_ = true;
  SDL_AudioDeviceID audio_ = 0;
  bool noSound_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SdlBackendOptions options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  auto backend = std::make_unique<SdlBackend>(std::move(options.Script));
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}
