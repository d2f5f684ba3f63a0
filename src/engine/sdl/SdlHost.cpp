/*
 * Runs the game in an SDL window. Impl owns the window, renderer, drawing, sound and input; its
 * HandleEvent acts on quit, size and renderer-reset events itself and queues the rest for
 * PollInput to deliver. Run splits the elapsed time into frames, skips those with nothing to do
 * and sleeps when a whole turn was skipped. Two flags link the parts: `dirty` asks Draw to show
 * the whole frame, and `drawEnabled` turns Draw off for all but the last frame of a burst. The
 * constructor hooks the host into Audio, Screen and Application, and the destructor unhooks it.
 */
#include "engine/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/UrlOpener.h"

namespace engine::sdl {

namespace {
double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Pointer motion with no button held means nothing to the game; dropping it keeps an idle window
// asleep while the mouse crosses it.
int DropIdleMotion(void*, SDL_Event* e) {
  // For an SDL event filter, 0 drops the event and 1 keeps it; `state` is the mask of buttons held
  // during the motion.
  return e->type == SDL_MOUSEMOTION && e->motion.state == 0 ? 0 : 1;
}

std::string SdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

std::string SizeText(std::int64_t w, std::int64_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// With no display SDL falls back to a driver that shows nothing; chosen on purpose it is fine.
void RequireDisplay() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen && *chosen) return;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    // This runs inside Impl's constructor. A constructor that throws gets no destructor call, so
    // what SDL started is shut down first.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw NoDisplay("no display found (SDL chose its " + driver + " driver)");
  }
}

// Compares with the desktop size of display 0. A size equal to the screen's passes, and so does
// any size when SDL cannot tell the screen's.
void RequireFitsScreen(int w, int h) {
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return;
  if (w <= mode.w && h <= mode.h) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  throw WindowTooLarge("a window of " + SizeText(w, h) + " is larger than the screen, " +
                       SizeText(mode.w, mode.h));
}
}  // namespace

// Each half must be consumed to its last character. "480x800" gives (480, 800); "480x800px" fails
// because the second number stops at the "p"; "x800", " 480x800" and a number too large for int
// fail in from_chars.
std::optional<std::pair<int, int>> HostOptions::ParseSize(std::string_view text) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0;
  int h = 0;
  auto a = std::from_chars(text.data(), text.data() + x, w);
  auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (a.ec != std::errc{} || a.ptr != text.data() + x || b.ec != std::errc{} ||
      b.ptr != text.data() + text.size() || w <= 0 || h <= 0) {
    return std::nullopt;
  }
  return std::pair{w, h};
}

struct SdlHost::Impl {
  explicit Impl(const HostOptions& o);
  ~Impl();

  void HandleEvent(const SDL_Event& e);
  // Empties SDL's queue. Window changes take effect during the call, while input waits in `input`
  // for Deliver.
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }
  void UpdateScreen();
  PointerGeometry Geometry() const;
  // The size in pixels, which on a high-density display is larger than the window's size in screen
  // coordinates.
  std::pair<int, int> Drawable() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
  }
  void ApplySleepTimeout();
  float DisplayDpi() const;
  void SetIcon();

  // Refers to SdlHost::opts, which is declared before `impl` and so outlives it.
  const HostOptions& opts;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> drawing;
  std::unique_ptr<SdlAudioDevice> sound;
  SdlInput input;
  UrlOpener urls;
  // The scene last passed to Run, PollInput, Draw or ReadPixels; not owned. The screenshot writer
  // draws it, so it must still exist when a screenshot is asked for.
  Scene* scene = nullptr;
  // Set when the window may no longer show the kept frame: Draw then shows all of it even if the
  // scene did not change, and Run does not skip the last frame of the turn.
  bool dirty = true;
  // Draws into the window's surface, which keeps its pixels from one frame to the next.
  bool software = false;
  bool drawEnabled = true;
  // Whether TTF_Init succeeded, and so whether TTF_Quit is owed.
  bool ttf = false;
  int appliedSleepTimeout = 0;
  // Tells the first call apart from an unchanged value, as 0 could be a timeout the game really
  // set.
  bool sleepApplied = false;
};

SdlHost::Impl::Impl(const HostOptions& o) : opts(o) {
  // The software renderer's picture goes to the window as it is (X11 shared memory) rather than
  // through an OpenGL texture, which costs more CPU than the drawing itself where OpenGL is
  // emulated. The environment still decides when it says otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(SdlError("SDL video"));
  }
  RequireDisplay();
  if (o.fitScreen) RequireFitsScreen(o.windowWidth, o.windowHeight);
  window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(1, o.windowWidth), std::max(1, o.windowHeight),
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The message is taken before the cleanup, since further SDL calls may replace the error text.
    // Each failure from here on undoes by hand what was set up before it.
    std::string error = SdlError("SDL window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(error);
  }
  Uint32 flags = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer = SDL_CreateRenderer(window, -1, flags);
  // A renderer that cannot wait for the display's refresh is better than none, so a second try
  // drops the flag.
  if (!renderer && flags) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::string error = SdlError("SDL renderer");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(error);
  }
  SDL_RendererInfo info{};
  // Draw's partial update and ReadWindow both depend on this flag.
  software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetWindowMinimumSize(window, HostOptions::kMinWidth, HostOptions::kMinHeight);
  SDL_SetEventFilter(DropIdleMotion, nullptr);
  // Fonts are not essential to opening the window: a failure is logged and the host goes on. The
  // library starts before `drawing` is built, and ~Impl stops it after `drawing` is gone.
  ttf = TTF_Init() == 0;
  if (!ttf) Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
  drawing = std::make_unique<SdlRenderer>(renderer, o.defaultFont, o.fallbackFont);
  drawing->SetScreenShapes(o.narrowestScreen, o.widestScreen);
  if (o.audio) sound = std::make_unique<SdlAudioDevice>();
  SetIcon();
}

SdlHost::Impl::~Impl() {
  // Teardown runs against the order of construction: `drawing` works on `renderer`, which in turn
  // belongs to `window`, so each goes before what it rests on.
  drawing.reset();
  sound.reset();
  if (ttf) TTF_Quit();
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The icon is optional: an empty option, a missing sprite or an unreadable image leaves the
// window's icon as it was.
void SdlHost::Impl::SetIcon() {
  if (opts.iconSprite.empty()) return;
  Handle<Sprite> icon = Resources::LoadSprite(opts.iconSprite);
  if (!icon) return;
  if (SDL_Surface* s = IMG_Load(icon->file.c_str())) {
    SDL_SetWindowIcon(window, s);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(s);
  }
}

// Takes the first answer it finds: the option, the display's own figure, then 96 times the pixels
// per window unit. A window 480 wide with a 960-pixel drawable has density 2 and so reports 192.
float SdlHost::Impl::DisplayDpi() const {
  if (opts.dpi > 0.0f) return opts.dpi;
  auto [dw, dh] = Drawable();
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  float density = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0.0f) {
    return ddpi;
  }
  // The desktop's customary density when the display does not say.
  return 96.0f * density;
}

// Publishes the letterboxed area as the game's screen. It needs `drawing`, and it has to run after
// each size change, because Geometry passes Screen's size on to the input.
void SdlHost::Impl::UpdateScreen() {
  auto [w, h] = Drawable();
  Letterbox box = drawing->ScreenBox(w, h);
  Screen::width = box.width;
  Screen::height = box.height;
  Screen::safeArea = Screen::SafeAreaWithin(box.width, box.height, opts.safeAreaInsets);
  Screen::orientation = ScreenOrientation::Portrait;
  Screen::dpi = DisplayDpi();
}

// Gathers the spaces a pointer position passes through: window coordinates, drawable pixels, the
// canvas box within them, and the game's screen.
PointerGeometry SdlHost::Impl::Geometry() const {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  auto [dw, dh] = Drawable();
  return {{static_cast<float>(ww), static_cast<float>(wh)},
          {static_cast<float>(dw), static_cast<float>(dh)},
          drawing->ScreenBox(dw, dh),
          {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}};
}

void SdlHost::Impl::ApplySleepTimeout() {
  // Run calls this every turn; SDL is told again only after the game changes the value.
  if (sleepApplied && appliedSleepTimeout == Screen::sleepTimeout) return;
  sleepApplied = true;
  appliedSleepTimeout = Screen::sleepTimeout;
  // -1 is "never sleep"; anything else leaves it to the system.
  if (Screen::sleepTimeout == -1) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlHost::Impl::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::quitRequested = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Application::quitRequested = true;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          UpdateScreen();
          dirty = true;
          return;
        // A restored window needs a fresh picture, and the input side is told about it too, unlike
        // the size events above.
        case SDL_WINDOWEVENT_RESTORED:
          UpdateScreen();
          dirty = true;
          input.Enqueue(e);
          return;
        default:
          input.Enqueue(e);
          return;
      }
    case SDL_RENDER_DEVICE_RESET:
      // The device lost its textures along with its state, so the drawing side has to let go of
      // its own.
      drawing->ReleaseTextures();
      dirty = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      // The kept frame is a target: its pixels are gone.
      drawing->Invalidate();
      dirty = true;
      return;
    default:
      input.Enqueue(e);
      return;
  }
}

SdlHost::SdlHost(HostOptions options) : opts(std::move(options)) {
  // The member is passed, not the parameter it was moved from: Impl keeps a reference to it.
  impl = std::make_unique<Impl>(opts);
  impl->UpdateScreen();
  if (impl->sound) Audio::SetDevice(impl->sound.get());
  // These hooks capture `this`, so they must not outlive the host; the destructor clears them.
  Screen::screenshotWriter = [this](const std::string& file, int superSize) {
    if (!impl->scene) {
      Log::Error("Screenshot: no scene to draw yet");
      return false;
    }
    return Capture(*impl->scene, file, superSize);
  };
  Application::urlOpener = [this](const std::string& url) { impl->urls.Open(url); };
  // Nobody reads the records in a window, and a long session would keep growing them.
  Application::keepRecords = false;
}

SdlHost::~SdlHost() {
  // Takes away just its own device, leaving one that somebody else installed since. This body runs
  // before `impl` is destroyed, so Audio is not left pointing at a deleted device.
  if (impl->sound && Audio::Device() == impl->sound.get()) Audio::SetDevice(nullptr);
  Screen::screenshotWriter = nullptr;
  Application::urlOpener = nullptr;
  Application::keepRecords = true;
}

void SdlHost::PumpEvents() {
  impl->Pump();
}

void SdlHost::PollInput(Scene& scene) {
  impl->scene = &scene;
  // Pumping first lets a waiting resize update the screen before Geometry measures it for the
  // delivery.
  impl->Pump();
  impl->input.Deliver(scene, impl->Geometry());
}

bool SdlHost::HasInput() const {
  return impl->input.HasPending();
}

void SdlHost::Draw(Scene& scene) {
  impl->scene = &scene;
  if (!impl->drawEnabled) return;
  // Nobody sees a minimized window; it is drawn again when it comes back.
  if ((SDL_GetWindowFlags(impl->window) & SDL_WINDOW_MINIMIZED) != 0) {
    // Kept set so that the first Draw after the window returns shows the whole frame.
    impl->dirty = true;
    return;
  }
  auto [w, h] = impl->Drawable();
  // A frame in which nothing changed on screen is not shown again: the window still shows it.
  bool changed = impl->drawing->UpdateFrame(scene, w, h);
  if (changed && !impl->dirty && impl->software) {
    // The software renderer draws into the window's own pixels, which keep the last frame: only
    // what changed is copied there and sent to the screen, not the whole window every frame.
    const std::vector<SDL_Rect>& areas = impl->drawing->ChangedAreas();
    impl->drawing->ShowChanges();
    // SDL batches drawing commands; the flush makes them reach the surface before its rectangles
    // are sent to the screen.
    SDL_RenderFlush(impl->renderer);
    if (SDL_UpdateWindowSurfaceRects(impl->window, areas.data(), static_cast<int>(areas.size())) !=
        0) {
      // If the partial update fails, the block below shows the whole frame instead.
      impl->dirty = true;
    }
  }
  if (impl->dirty) {
    impl->drawing->ShowFrame();
    SDL_RenderPresent(impl->renderer);
  }
  impl->dirty = false;
}

std::pair<int, int> SdlHost::DrawableSize() const {
  return impl->Drawable();
}

Letterbox SdlHost::CanvasBox() const {
  auto [w, h] = impl->Drawable();
  return impl->drawing->ScreenBox(w, h);
}

std::pair<int, int> SdlHost::WindowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(impl->window, &w, &h);
  return {w, h};
}

void SdlHost::ResizeWindow(int width, int height) {
  // Sizes below 1 are raised to 1. The pump then takes the events the resize caused, and the
  // explicit UpdateScreen covers the case where none has arrived yet.
  SDL_SetWindowSize(impl->window, std::max(1, width), std::max(1, height));
  impl->Pump();
  impl->UpdateScreen();
  impl->dirty = true;
}

SdlAudioDevice* SdlHost::audio() const {
  return impl->sound.get();
}

SdlRenderer& SdlHost::renderer() const {
  return *impl->drawing;
}

// At scale 1 the scene is drawn into the back buffer and read from there; above 1 it goes through
// a temporary texture of the enlarged size. Either way the pixels are read before anything is
// presented.
std::optional<Picture> SdlHost::ReadPixels(Scene& scene, int superSize) {
  impl->scene = &scene;
  auto [dw, dh] = impl->Drawable();
  int s = std::max(1, superSize);
  // Measured before anything is allocated: SDL itself would overflow on a large enough picture.
  std::int64_t w = std::int64_t{dw} * s;
  std::int64_t h = std::int64_t{dh} * s;
  std::int64_t side = opts.maxCaptureSide;
  // The renderer's texture limits matter just when a texture is used; a limit of 0 means it
  // reports none.
  if (s > 1) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
      if (info.max_texture_width > 0) side = std::min<std::int64_t>(side, info.max_texture_width);
      if (info.max_texture_height > 0) side = std::min<std::int64_t>(side, info.max_texture_height);
    }
  }
  if (w <= 0 || h <= 0) {
    Log::Error("Screenshot: the window has no pixels to read");
    return std::nullopt;
  }
  // The sides are checked first, which bounds both factors and keeps the 64-bit product from
  // overflowing. With the default options a 16384 x 8192 picture has exactly the 134217728 pixels
  // allowed and passes, while 16384 x 16384 passes on its sides and fails on its total.
  if (w > side || h > side || w * h > opts.maxCapturePixels) {
    Log::Error("Screenshot: a picture of " + SizeText(w, h) + " is larger than the " +
               SizeText(side, side) + " and " + std::to_string(opts.maxCapturePixels) +
               " pixels allowed");
    return std::nullopt;
  }
  Picture picture{static_cast<int>(w), static_cast<int>(h), {}};
  SDL_Texture* target = nullptr;
  if (s > 1) {
    target = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               picture.width, picture.height);
    if (!target || SDL_SetRenderTarget(impl->renderer, target) != 0) {
      Log::Error(SdlError("Screenshot"));
      if (target) SDL_DestroyTexture(target);
      return std::nullopt;
    }
  }
  impl->drawing->Draw(scene, picture.width, picture.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  // Reads from the current target, so the texture must still be set. A row takes width * 4 bytes,
  // as this format uses four bytes a pixel.
  int read = SDL_RenderReadPixels(impl->renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                  picture.pixels.data(), picture.width * 4);
  if (target) {
    // The window becomes the target again before the texture is destroyed. The read's result is
    // checked after this cleanup, so a failed read releases the texture as well.
    SDL_SetRenderTarget(impl->renderer, nullptr);
    SDL_DestroyTexture(target);
  }
  // The back buffer now holds the picture rather than the last frame.
  impl->dirty = true;
  if (read != 0) {
    Log::Error(SdlError("Screenshot"));
    return std::nullopt;
  }
  // The top byte is padding with no defined value; clearing it keeps the 0xRRGGBB form, so
  // 0xFF102030 becomes 0x102030.
  for (auto& p : picture.pixels) p &= 0xFFFFFFu;
  return picture;
}

void SdlHost::RepaintAll() {
  impl->drawing->Invalidate();
}

double SdlHost::RepaintedShare() const {
  const SdlRenderer& d = *impl->drawing;
  // Gives 0 before any frame has been counted, rather than dividing by zero.
  return d.framePixels() > 0.0 ? d.repaintedPixels() / d.framePixels() : 0.0;
}

std::optional<Picture> SdlHost::ReadFrame() {
  Picture picture;
  picture.pixels = impl->drawing->ReadFrame(picture.width, picture.height);
  if (picture.pixels.empty()) return std::nullopt;
  return picture;
}

std::optional<Picture> SdlHost::ReadWindow() {
  if (!impl->software) return std::nullopt;
  // Drawing still waiting in SDL's batch would otherwise be missing from the surface.
  SDL_RenderFlush(impl->renderer);
  SDL_Surface* shown = SDL_GetWindowSurface(impl->window);
  if (!shown) return std::nullopt;
  // The window's own surface may have another pixel format, and SDL owns it; the converted copy is
  // ours and is freed below.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGB888, 0);
  if (!rgb) return std::nullopt;
  Picture picture{rgb->w, rgb->h, {}};
  picture.pixels.resize(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h));
  for (int y = 0; y < rgb->h; ++y) {
    // The pitch counts bytes and may include padding at the end of a row, so the row's start is
    // found on a byte pointer before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) {
      picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb->w) +
                     static_cast<std::size_t>(x)] = row[x] & 0xFFFFFFu;
    }
  }
  SDL_FreeSurface(rgb);
  return picture;
}

bool SdlHost::Capture(Scene& scene, const std::filesystem::path& file, int superSize) {
  std::filesystem::path path =
      file.is_relative() && !opts.screenshotDir.empty() ? opts.screenshotDir / file : file;
  auto picture = ReadPixels(scene, superSize);
  if (!picture) return false;
  // The surface borrows the picture's pixels without copying them, so `picture` has to stay alive
  // until the surface is freed.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels.data(), picture->width, picture->height,
                                         32, picture->width * 4, SDL_PIXELFORMAT_RGB888);
  // Written aside and renamed, so that nobody watching the folder reads half a picture. The
  // aside name must be new and no link: whatever already sits there is left alone.
  std::filesystem::path part = path;
  // "shots/a.png" is written as "shots/.a.png.part". Staying in the same folder keeps both names
  // on one file system, which rename needs.
  part.replace_filename("." + path.filename().string() + ".part");
  int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Returns without removing anything: the file at that name, if there is one, was not made by
  // this call.
  if (fd < 0) {
    Log::Error("Screenshot: cannot write " + path.string() + ": " + part.filename().string() +
               ": " + std::strerror(errno));
    if (surface) SDL_FreeSurface(surface);
    return false;
  }
  // Ownership moves from `fd` to `stream` to `out`. When a step fails, the last holder is closed
  // directly; once `out` exists, closing it closes the rest.
  FILE* stream = fdopen(fd, "wb");
  if (!stream) close(fd);
  SDL_RWops* out = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
  if (!out && stream) std::fclose(stream);
  // The 0 leaves `out` open, so that its closing can be checked separately.
  bool ok = surface && out && IMG_SavePNG_RW(surface, out, 0) == 0;
  // Closing flushes: a full disk shows here.
  if (out && SDL_RWclose(out) != 0) ok = false;
  if (surface) SDL_FreeSurface(surface);
  if (!ok) {
    Log::Error("Screenshot: cannot write " + path.string() + ": " + IMG_GetError());
  } else {
    std::error_code error;
    // Replaces an existing picture of that name in one step.
    std::filesystem::rename(part, path, error);
    if (error) {
      ok = false;
      Log::Error("Screenshot: cannot write " + path.string() + ": " + error.message());
    }
  }
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
  }
  return ok;
}

RunStats SdlHost::Run(Scene& scene, Loop& loop,
                      const std::function<bool(const RunStats&)>& stopWhen) {
  loop.SetPresenter(this);
  impl->scene = &scene;
  // The first turn has to draw, even if the scene has nothing to do.
  impl->dirty = true;
  RunStats stats;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto seconds = [freq](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / freq; };
  const Uint64 started = SDL_GetPerformanceCounter();
  const double cpuStarted = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  Uint64 last = started;
  // Asked again after each piece and before sleeping, so a long burst does not delay quitting.
  auto stop = [&] { return Application::quitRequested || (stopWhen && stopWhen(stats)); };

  while (true) {
    impl->Pump();
    impl->ApplySleepTimeout();
    if (stop()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Caps the time passed, so a stall such as a suspended machine does not turn into a long burst
    // of catching up.
    double real = std::min(seconds(last, now), static_cast<double>(Loop::kMaxDelta));
    last = now;

    // The time that passed, in frames of about 1/60 s of game time; only the last one draws.
    double game = real * static_cast<double>(std::max(0.0f, opts.speed));
    // A frame a little late is still one frame, not two halves.
    int pieces = std::max(1, static_cast<int>(std::ceil(game / kFrameSeconds - 0.25)));
    // At speed 3, a real 1/60 s is 0.05 s of game time: 3 - 0.25 rounds up to 3 pieces of 1/60 s.
    // At speed 1, 0.020 s is 1.2 frames: 0.95 rounds up to one piece of 0.020 s. At speed 0 a
    // single piece of length 0 remains.
    auto piece = static_cast<float>(game / pieces);
    bool ran = false;
    for (int i = 0; i < pieces; ++i) {
      bool final = i == pieces - 1;
      // Earlier pieces run with drawing off, so once one has run, the last must run too or its
      // changes would not be drawn.
      bool force = final && (impl->dirty || ran);
      if (!force && loop.CanSkipFrame(piece)) {
        loop.SkipFrame(piece);
        ++stats.skippedFrames;
        if (stop()) break;
        continue;
      }
      impl->drawEnabled = final;
      double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
      loop.Frame(piece);
      stats.frameCpuSeconds += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
      ++stats.frames;
      if (final) ++stats.presented;
      ran = true;
      if (stop()) break;
    }
    // The loop may have stopped on an undrawn piece; Draw has to work again for later callers.
    impl->drawEnabled = true;
    impl->urls.Reap();
    if (stop()) break;

    if (ran) {
      if (opts.maxFps > 0) {
        // What remains of this frame's share: at 60 frames a second, after 5 ms of work, about
        // 11.67 ms are left and the delay is 11 ms.
        double left = 1.0 / opts.maxFps - seconds(now, SDL_GetPerformanceCounter());
        if (left > 0.0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
      }
      // Something ran, so the next turn follows at once; the sleep below is for turns in which
      // every piece was skipped.
      continue;
    }
    // Nothing to do: sleep on the window until input comes or the next timed step is due.
    double wait = kIdlePollSeconds;
    if (auto due = scene.steps().NextDeadline();
        due && Time::timeScale > 0.0f && opts.speed > 0.0f) {
      // Converts game time to real time: a step due 0.1 s ahead at time scale 1 and speed 2 is
      // about 0.05 s away. An overdue step gives 0, and the idle limit stays the longest wait.
      double until = (*due - Time::time) / static_cast<double>(Time::timeScale * opts.speed);
      wait = std::clamp(until, 0.0, wait);
    }
    SDL_Event e;
    // Rounding up, with at least 1 ms, keeps the loop from spinning just short of a deadline. The
    // call takes the event off the queue, so it is handled here; others are left for the next
    // Pump.
    if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(wait * 1000.0))))) {
      impl->HandleEvent(e);
    }
  }
  stats.wallSeconds = seconds(started, SDL_GetPerformanceCounter());
  stats.cpuSeconds = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStarted;
  return stats;
}

}  // namespace engine::sdl
