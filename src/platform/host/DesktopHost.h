// The desktop window: shows the phone's screen letterboxed in a resizable window (turned upright while
// the application is in landscape), turns the left mouse button into one finger, a right-button (or
// Ctrl+left) drag, a game controller and the arrow keys into tilt, the dialog keys, the wheel and
// closing the window (or Ctrl+Q) into what the phone would do. A frame is composed only when the
// session says something changed.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include "host/AppSession.h"
#include "host/DesktopTilt.h"

// SDL's types, declared as SDL does, so that this header publishes no package.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _SDL_GameController SDL_GameController;
typedef int32_t SDL_JoystickID;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_AudioDeviceEvent;

class DesktopHost {
 public:
  // `scale` 1 or 2 forces the window's first size; 0 takes the largest that fits the display.
  explicit DesktopHost(AppSession& session, int scale = 0) : session_(session), forcedScale_(scale) {}
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Runs until the window is closed; returns the exit status (1, with the reason on standard error,
  // when no window can be opened).
  int run();

  // run() in its parts. open() opens the window and launches the application; false (with the reason
  // printed) when there is no display. step() handles the waiting events, runs what is due on the main
  // loop (waiting up to `maxWait` seconds for it) and presents a frame when something changed; false
  // once the person quit. close() terminates the application and closes the window.
  bool open();
  bool step(double maxWait);
  void close();

  SDL_Window* window() const { return window_; }
  long framesComposed() const { return framesComposed_; }
  // How often the loop looks at events while nothing is due.
  static constexpr double kIdleWait = 1.0 / 60;
  // How to run without a display, for the messages that refuse to start.
  static const char* const kHeadlessHint;

 private:
  bool openWindow();
  void setWindowIcon();
  // Returns false when the person quit.
  bool handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
  void openController(int deviceIndex);
  // A capture device that went away or appeared is a route change for a recording.
  void audioDeviceChanged(const SDL_AudioDeviceEvent& event);
  void updateStick();
  void updateKeys(bool jolt);
  // Follows the application's orientation: the logical size and the window's shape.
  void updateOrientation();
  // The window's size for the orientation it turned to: as it last was there, else turned with the
  // phone at the same scale; fitted to the display either way.
  void turnWindow();
  // A point of the screen as shown (logical window points) in the phone's window coordinates.
  CGPoint toPhone(CGPoint shown) const;
  void present(bool compose);
  // Brings the texture to the frame just composed.
  void upload(const FrameBuffer& frame);

  AppSession& session_;
  int forcedScale_;
  bool opened_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureScale_ = 0;
  std::uint64_t textureComposes_ = 0;  // the frame's composes the texture shows; 0: none known
  bool landscape_ = false;
  std::pair<int, int> portraitSize_{0, 0}, landscapeSize_{0, 0};  // the window's size as it turned away (0: never)
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  DesktopTilt tilt_;
  double lastTiltTime_ = 0;
  bool touching_ = false;
  uint8_t dragButton_ = 0;               // the button of the tilting drag
  bool arrows_[4] = {};                  // left, right, up, down held
  SDL_JoystickID sensorController_ = -1; // the controller whose motion sensor tilts
  bool swallowSpace_ = false;  // the Space that pressed a dialog types nothing
  CGPoint pointer_{0, 0};      // where the pointer is, as shown
  double nextFrame_ = 0;
  long framesComposed_ = 0;
};
