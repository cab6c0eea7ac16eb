#include "host/DesktopHost.h"
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include "foundation/NSBundle.h"
#include "graphics/FrameBuffer.h"
#include "graphics/ImageBitmap.h"
#include "host/MicrophoneSource.h"

namespace {
constexpr double kFrameInterval = 1.0 / 60;
// While the arrow keys' lean moves, it is brought up to date this often.
constexpr double kRampInterval = 0.01;
// The stick's rest: readings closer to the middle than this count as level.
constexpr double kStickDeadZone = 0.1;
constexpr double kStandardGravity = 9.80665;
// Room left on the display for the window's title bar when choosing the first size.
constexpr int kDecorationAllowance = 40;
// How long a display may take to answer the connection before the program gives up on it.
constexpr double kDisplayAnswerLimit = 5;

// Set by SIGINT or SIGTERM once the window is open: the loop ends as if the window were closed.
volatile std::sig_atomic_t quitSignalled = 0;
struct sigaction previousInterrupt, previousTermination;

void quitOnSignal(int) { quitSignalled = 1; }

void catchQuitSignals(bool catching) {
  if (catching) {
    quitSignalled = 0;
    struct sigaction action {};
    action.sa_handler = quitOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTermination);
  } else {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTermination, nullptr);
  }
}

// The displays the environment names, as "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0", and SDL's drivers for them.
std::string namedDisplays(std::string& drivers) {
  std::string named;
  for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    drivers += (drivers.empty() ? "" : ",") + std::string(driver);
  }
  return named;
}

// SDL's video, or the end of the program with the reason when the display does not answer in time: a
// display that took the connection and stays silent would hold SDL for good.
int initVideoWithin(double seconds, const std::string& displays) {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (answered.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; })) return;
    std::fprintf(stderr, "kvorra: the display (%s) does not answer: nothing came back within %.0f s\n",
                 displays.c_str(), seconds);
    std::_Exit(1);
  });
  const int result = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  answered.notify_one();
  watchdog.join();
  return result;
}

bool isDragButton(const SDL_MouseButtonEvent& button) {
  return button.button == SDL_BUTTON_RIGHT || (button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL));
}

double stickValue(Sint16 raw) {
  const double v = std::clamp(raw / 32767.0, -1.0, 1.0);
  if (std::abs(v) < kStickDeadZone) return 0;
  return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

// A window's size in screen coordinates.
struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// `size` shrunk, its shape kept, where it does not fit `room`.
WindowSize fitted(WindowSize size, WindowSize room) {
  const double shrink = std::min({1.0, double(room.w) / size.w, double(room.h) / size.h});
  return {int(size.w * shrink), int(size.h * shrink)};
}

// The phone's screen at `scale` pixels a point.
WindowSize phoneSize(bool landscape, int scale) {
  return landscape ? WindowSize{480 * scale, 320 * scale} : WindowSize{320 * scale, 480 * scale};
}

// The window's frame; before the window has one, room for a title bar.
SDL_Rect frameOf(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {0, kDecorationAllowance, 0, kDecorationAllowance};
  return {left, top, left + right, top + bottom};  // offsets, and the width and height they take
}

// The usable area of the display the window is on (the first one before there is a window).
SDL_Rect usableArea(SDL_Window* window) {
  SDL_Rect usable{0, 0, 0, 0};
  const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 1 << 15, 1 << 15};  // unknown: no limit
  return usable;
}

// The largest window, frame and all, that the usable area holds.
WindowSize room(SDL_Window* window) {
  const SDL_Rect usable = usableArea(window), frame = frameOf(window);
  return {std::max(1, usable.w - frame.w), std::max(1, usable.h - frame.h)};
}

// The phone's screen at one pixel a point, where the display has room for it.
void setMinimumSize(SDL_Window* window, bool landscape) {
  const WindowSize minimum = fitted(phoneSize(landscape, 1), room(window));
  SDL_SetWindowMinimumSize(window, minimum.w, minimum.h);
}

// Moves the window, frame and all, into the usable area where it sticks out.
void keepOnDisplay(SDL_Window* window) {
  const SDL_Rect usable = usableArea(window), frame = frameOf(window);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const int left = std::max(usable.x + frame.x, std::min(x, usable.x + usable.w - (frame.w - frame.x) - w));
  const int top = std::max(usable.y + frame.y, std::min(y, usable.y + usable.h - (frame.h - frame.y) - h));
  if (left != x || top != y) SDL_SetWindowPosition(window, left, top);
}
}  // namespace

const char* const DesktopHost::kHeadlessHint =
    "To run without a window: kvorra --headless --script FILE (FILE may be - for standard input);\n"
    "the README lists the script commands.\n";

DesktopHost::~DesktopHost() { close(); }

int DesktopHost::run() {
  if (!open()) return 1;
  while (step(kIdleWait)) {
  }
  close();
  return 0;
}

bool DesktopHost::open() {
  if (opened_) return true;
  if (!openWindow()) return false;
  opened_ = true;
  catchQuitSignals(true);
  // The real microphone; without a capture device the phone has no audio input.
  session_.setAudioInput(std::make_shared<MicrophoneSource>());
  session_.launch();
  lastTiltTime_ = session_.now();
  nextFrame_ = session_.now();
  updateOrientation();
  present(true);
  return true;
}

bool DesktopHost::openWindow() {
  // Only the drivers of the displays named, unless the person chose: SDL would fall back to drivers
  // that show nothing, and trying a display that is not there only litters the console.
  std::string drivers;
  std::string displays = namedDisplays(drivers);
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    displays = "SDL_VIDEODRIVER=" + std::string(asked);
  } else {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  // A signal ends the program at once until the window is open; then it closes the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window belongs to the desktop entry: its StartupWMClass, and its name as Wayland's application id.
  setenv("SDL_VIDEO_X11_WMCLASS", "Kvorra", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", NSBundle::mainBundle().bundleIdentifier().c_str(), 0);
  if (initVideoWithin(kDisplayAnswerLimit, displays) != 0) {
    std::fprintf(stderr, "kvorra: no display could be opened (%s): %s\n%s", displays.c_str(), SDL_GetError(),
                 kHeadlessHint);
    return false;
  }
  // Without controller support the window still works with the mouse and keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "kvorra: no game controllers: %s\n", SDL_GetError());
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Twice the phone's size when that fits, and never larger than the display.
  const WindowSize space = room(nullptr);
  const int scale = forcedScale_ ? forcedScale_ : phoneSize(false, 2) == fitted(phoneSize(false, 2), space) ? 2 : 1;
  const WindowSize size = fitted(phoneSize(false, scale), space);
  if (size != phoneSize(false, scale)) {
    std::fprintf(stderr, "kvorra: --scale %d does not fit the display; the window opens at %d x %d\n", scale, size.w,
                 size.h);
  }
  window_ = SDL_CreateWindow("Kvorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
  if (!renderer_ || SDL_RenderSetLogicalSize(renderer_, 320, 480) != 0) {
    std::fprintf(stderr, "kvorra: cannot open a window: %s\n%s", SDL_GetError(), kHeadlessHint);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
    return false;
  }
  setWindowIcon();
  setMinimumSize(window_, false);
  return true;
}

void DesktopHost::setWindowIcon() {
  auto icon = ImageBitmap::fromFile(NSBundle::mainBundle().resourcePath() + "/icons/kvorra-128.png");
  if (!icon) return;  // a bundle without its icon still runs
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon->pixels()), icon->width(),
                                                            icon->height(), 32, icon->stride(),
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void DesktopHost::close() {
  if (!opened_) return;
  opened_ = false;
  catchQuitSignals(false);
  session_.terminate();
  session_.setAudioInput(nullptr);  // before SDL goes
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  texture_ = nullptr;
  textureScale_ = 0;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

bool DesktopHost::step(double maxWait) {
  if (quitSignalled) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!handle(event)) return false;
  }
  updateOrientation();
  const double now = session_.now();
  tilt_.advance(now - lastTiltTime_);
  lastTiltTime_ = now;
  const UIAcceleration tilt = tilt_.acceleration(landscape_);
  session_.tilt(tilt.x, tilt.y, tilt.z);

  double wait = maxWait;
  if (tilt_.isRamping()) wait = std::min(wait, kRampInterval);
  if (session_.needsDisplay()) wait = std::min(wait, std::max(0.0, nextFrame_ - now));
  session_.waitAndRun(wait);
  updateOrientation();
  // At most one frame per display refresh, and only when something changed.
  if (session_.needsDisplay() && session_.now() >= nextFrame_) {
    present(true);
    nextFrame_ = session_.now() + kFrameInterval;
  }
  return true;
}

bool DesktopHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      pointer_ = CGPointMake(event.motion.x, event.motion.y);
      if (touching_) session_.touch(UITouchPhase::Moved, toPhone(pointer_));
      tilt_.moveDrag(pointer_);
      break;
    case SDL_MOUSEWHEEL: {
      // Up (away from the person) turns towards the start.
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
      if (notches) session_.scroll(toPhone(pointer_), notches);
      break;
    }
    case SDL_TEXTINPUT:
      // Typing goes to the text field that has the on-screen keyboard, if any.
      if (!(swallowSpace_ && !std::strcmp(event.text.text, " "))) session_.type(event.text.text);
      swallowSpace_ = false;
      break;
    case SDL_KEYDOWN:
      if ((event.key.keysym.mod & KMOD_CTRL) && event.key.keysym.sym == SDLK_q) return false;
      handleKey(event.key);
      break;
    case SDL_KEYUP:
      handleKey(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys let go while another window has the focus would stay held.
        for (bool& held : arrows_) held = false;
        updateKeys(false);
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        present(false);
      }
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      audioDeviceChanged(event.adevice);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      if (sensorController_ == event.cdevice.which) tilt_.setSensor(std::nullopt);
      updateStick();
      break;
    case SDL_CONTROLLERAXISMOTION:
      updateStick();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // The controller's dialog keys: A as Return, B as Escape.
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        session_.pressKey(UIKey::Return);
      } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
        session_.pressKey(UIKey::Escape);
      }
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (event.csensor.sensor == SDL_SENSOR_ACCEL) {
        sensorController_ = event.csensor.which;
        tilt_.setSensor(UIAcceleration{event.csensor.data[0] / kStandardGravity, event.csensor.data[1] / kStandardGravity,
                                       event.csensor.data[2] / kStandardGravity, 0});
      }
      break;
    default:
      break;
  }
  return true;
}

void DesktopHost::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
  pointer_ = CGPointMake(button.x, button.y);
  if (down) {
    if (isDragButton(button)) {
      dragButton_ = button.button;
      tilt_.beginDrag(pointer_);
    } else if (button.button == SDL_BUTTON_LEFT) {
      touching_ = true;
      session_.touch(UITouchPhase::Began, toPhone(pointer_));
    }
  } else if (button.button == dragButton_ && tilt_.isDragging()) {
    // Let go, the phone lies level again.
    tilt_.endDrag();
    dragButton_ = 0;
  } else if (button.button == SDL_BUTTON_LEFT && touching_) {
    touching_ = false;
    session_.touch(UITouchPhase::Ended, toPhone(pointer_));
  }
}

void DesktopHost::handleKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Keycode sym = key.keysym.sym;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT: arrows_[0] = down; break;
    case SDL_SCANCODE_RIGHT: arrows_[1] = down; break;
    case SDL_SCANCODE_UP: arrows_[2] = down; break;
    case SDL_SCANCODE_DOWN: arrows_[3] = down; break;
    default: break;
  }
  updateKeys(key.keysym.mod & KMOD_SHIFT);
  if (!down) return;
  if (sym == SDLK_F11) {
    const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (sym == SDLK_BACKSPACE) {
    session_.pressKey(UIKey::Backspace);
  } else if (key.repeat) {
    // A held dialog key presses once, not the next dialog too.
  } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
    session_.pressKey(UIKey::Return);
  } else if (sym == SDLK_SPACE) {
    // Taken (a dialog's button), the space is not typed as well.
    swallowSpace_ = session_.pressKey(UIKey::Space);
  } else if (sym == SDLK_ESCAPE) {
    session_.pressKey(UIKey::Escape);
  }
}

void DesktopHost::updateKeys(bool jolt) {
  tilt_.setKeys(int(arrows_[1]) - int(arrows_[0]), int(arrows_[2]) - int(arrows_[3]), jolt);
}

void DesktopHost::audioDeviceChanged(const SDL_AudioDeviceEvent& event) {
  if (!event.iscapture) return;
  // A removed device is named only when it was open, and only the microphone opens capture devices.
  if (event.type == SDL_AUDIODEVICEADDED || event.which != 0) {
    session_.captureDeviceChanged(event.type == SDL_AUDIODEVICEADDED);
  }
}

void DesktopHost::openController(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(controller);  // told twice about one already open
    return;
  }
  controllers_[id] = controller;
  // A controller with a motion sensor is tilted as the phone would be.
  if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL)) {
    SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
  }
}

void DesktopHost::updateStick() {
  double x = 0, y = 0;
  for (const auto& [id, controller] : controllers_) {
    x += stickValue(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    y += stickValue(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
  }
  tilt_.setStick(x, y);
}

void DesktopHost::updateOrientation() {
  const bool landscape = session_.isRunning() && session_.isLandscape();
  if (landscape == landscape_) return;
  landscape_ = landscape;
  SDL_RenderSetLogicalSize(renderer_, landscape ? 480 : 320, landscape ? 320 : 480);
  // A fullscreen or maximized window stays and letterboxes.
  if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) turnWindow();
  present(true);
}

void DesktopHost::turnWindow() {
  WindowSize now;
  SDL_GetWindowSize(window_, &now.w, &now.h);
  // The size left behind comes back on the way back.
  (landscape_ ? portraitSize_ : landscapeSize_) = {now.w, now.h};
  const auto [keptW, keptH] = landscape_ ? landscapeSize_ : portraitSize_;
  // The first turn keeps the scale: a window of the phone's shape turns with it, another keeps its size.
  WindowSize next = keptW ? WindowSize{keptW, keptH} : (now.w > now.h) == landscape_ ? now : WindowSize{now.h, now.w};
  next = fitted(next, room(window_));
  // The orientation left would hold the new size back.
  SDL_SetWindowMinimumSize(window_, 1, 1);
  SDL_SetWindowSize(window_, next.w, next.h);
  setMinimumSize(window_, landscape_);
  keepOnDisplay(window_);
}

CGPoint DesktopHost::toPhone(CGPoint shown) const {
  // Turned, the screen's top-left corner is the phone's top-right one.
  if (landscape_) return CGPointMake(320 - shown.y, shown.x);
  return shown;
}

void DesktopHost::upload(const FrameBuffer& frame) {
  // A whole frame is about a millisecond to upload at two pixels a point: when the texture holds the
  // compose before this one, only what this one drew goes up.
  if (textureComposes_ == 0 || frame.composes() != textureComposes_ + 1) {
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
  } else {
    for (const auto& box : frame.lastDrawn()) {
      const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      SDL_UpdateTexture(texture_, &area, frame.data() + box.y0 * frame.stride() + box.x0 * 4, frame.stride());
    }
  }
  textureComposes_ = frame.composes();
}

void DesktopHost::present(bool compose) {
  // Sharp on a high-density display: two pixels a point once the window has them.
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const double pixelsPerPoint =
      landscape_ ? std::min(outputW / 480.0, outputH / 320.0) : std::min(outputW / 320.0, outputH / 480.0);
  const int scale = pixelsPerPoint >= 1.5 ? 2 : 1;
  if (scale != textureScale_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320 * scale,
                                 480 * scale);
    textureScale_ = scale;
    textureComposes_ = 0;
    compose = true;
  }
  if (compose) {
    upload(session_.compose(scale));
    ++framesComposed_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (landscape_) {
    // The portrait picture turned a quarter to the left about the middle of the 480 x 320 screen.
    const SDL_Rect turned{80, -80, 320, 480};
    SDL_RenderCopyEx(renderer_, texture_, nullptr, &turned, -90, nullptr, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}
