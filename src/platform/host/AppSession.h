// One run of the application in this process: launch, input, time, termination and what the hosts
// show of it. The desktop host drives it in real time, the script host and the tests in virtual time.
// It is the hosts' one door into the application: they only translate their input into these calls.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "graphics/Geometry.h"
#include "ui/ScreenChanges.h"
#include "ui/UIResponder.h"
#include "ui/UITouch.h"

class AudioInputSource;
class VideoCaptureSource;
class FrameBuffer;
class UIWindow;
class UIAlertView;
class UINavigationController;
class UIViewController;

struct LaunchOptions {
  std::string delegateClassName = "KvorraAppDelegate";
  std::optional<std::string> home;          // the application's home; the default one when unset
  std::optional<std::string> settingsFile;  // --settings FILE
  std::optional<std::uint64_t> seed;        // the random source's seed; unpredictable when unset
  std::optional<double> wallStart;          // the device clock at launch, seconds since the epoch
  std::optional<std::string> deviceModel;   // pins the model name (the machine's when unset)
  bool virtualTime = true;
  bool echoConsole = true;                  // console lines also go to standard error
  // The URL opener hands links to the desktop (xdg-open); otherwise the session records them.
  bool opensURLsOnDesktop = false;
  float scale = 1;
};

class AppSession {
 public:
  explicit AppSession(LaunchOptions options);
  ~AppSession();

  // Throws SettingsError when a settings file cannot be used, std::runtime_error for a missing delegate.
  void launch();
  // The phone's termination: the delegate is told, then everything of the run is dropped.
  void terminate();
  void relaunch();
  bool isRunning() const { return running_; }

  // Virtual time: runs everything due within the next `seconds`.
  void advance(double seconds);
  // Real time: waits up to `maxWait` seconds for the next deadline or post, then runs what is due.
  void waitAndRun(double maxWait);
  double now() const;
  void touch(UITouchPhase phase, CGPoint windowPoint);
  void tap(CGPoint windowPoint);
  void tilt(double x, double y, double z);
  // Typing and keys, for the window's first responder and on up its chain (a dialog in front, else
  // the text field that has the keyboard, else the screens); false when none took them.
  bool type(const std::string& text);
  bool pressKey(UIKey key);
  // The mouse wheel over `windowPoint`, `notches` towards the end (negative: the start), for the view
  // there and on up to the first that scrolls. False when nothing moved.
  bool scroll(CGPoint windowPoint, int notches);
  // Pushes a new screen of the class registered under `className` on the application's navigation
  // stack, animated, as the menu would, and returns it. Throws std::runtime_error naming what is missing.
  std::shared_ptr<UIViewController> openScreen(const std::string& className);

  // The audio input of every launch from now on (null: a device without audio input). A silent
  // synthetic microphone unless the host chooses another.
  void setAudioInput(std::shared_ptr<AudioInputSource> input);
  const std::shared_ptr<AudioInputSource>& audioInput() const { return audioInput_; }
  // The synthetic microphone's level in dB of full scale; when the input is something else (or
  // none), a new synthetic microphone takes its place.
  void setMicrophoneLevel(double dBFS);
  // The camera of every launch from now on (null: a device without a camera, as at first).
  void setCamera(std::shared_ptr<VideoCaptureSource> camera);
  // The photo library's folder from now on, in place of the setting (null: the setting again).
  void setPhotosFolder(std::optional<std::string> folder);
  // Delivered on the main run loop at once.
  void postRouteChange(std::int32_t reason);
  // The host's capture device went away or a new one appeared: a route change for a recording.
  void captureDeviceChanged(bool appeared);
  void beginInterruption();
  void endInterruption();
  // False when there is no alert or it has no such button.
  bool tapAlertButton(const std::string& title);

  UIWindow& window() const;
  std::shared_ptr<UIAlertView> frontmostAlert() const;
  std::shared_ptr<UINavigationController> navigationController() const;
  // Whether the application draws its screen turned a quarter (the engine in landscape): a host
  // showing it upright shows 480 x 320 points.
  bool isLandscape() const;
  // Whether the screen may look different from the last compose: work ran on the main loop (an
  // engine frame that ran no node's callback is none), input arrived, or the status bar's clock moved on.
  bool needsDisplay() const;
  // Draws the screen again where it may have changed since the last compose (all of it where that is
  // not known), at the options' scale.
  FrameBuffer& compose();
  // At `scale` pixels a point (1 or 2), whatever the options say; `whole` draws every pixel again, as a
  // screen's first frame does (what drawing a still screen costs).
  FrameBuffer& compose(int scale, bool whole = false);
  FrameBuffer& composeWhole() { return compose(optionsScale(), true); }

  nlohmann::json describeAlert() const;
  nlohmann::json describeTree() const;
  nlohmann::json describeNavigation() const;
  nlohmann::json describeGlobals() const;
  // The user defaults: strings, numbers and booleans as themselves, dates as seconds since 1970.
  nlohmann::json describeDefaults() const;
  // Console lines since the last call.
  std::vector<std::string> takeConsole();
  const std::vector<std::string>& console() const { return console_; }
  // The links handed to the URL opener (when the session records them), all of them or those since
  // the last take; whether the recording opener answers that it could not open them.
  std::vector<std::string> openedURLs() const;
  std::vector<std::string> takeOpenedURLs();
  void setURLOpenerRefuses(bool refuses);

  const LaunchOptions& options() const { return options_; }

 private:
  void startLaunch();
  // Chooses the home, makes its folders and claims it; throws when it cannot be used.
  void claimHome();
  bool afterInput(bool handled);  // runs what the input made due
  std::string statusBarClock() const;  // empty while the bar is hidden
  // The main loop's work so far that may have changed the screen: all but the engine's quiet frames.
  std::uint64_t workThatMayShow() const;
  int optionsScale() const { return options_.scale >= 2 ? 2 : 1; }

  LaunchOptions options_;
  bool running_ = false;
  double wallAtLaunch_ = 0;  // where the device clock of the next virtual launch starts
  std::shared_ptr<UIWindow> window_;  // the window this launch's delegate was given
  std::unique_ptr<FrameBuffer> frame_;
  ScreenChanges changes_;  // since the frame in frame_
  // What the last compose showed: the loop's work done by then and the status bar's clock.
  std::uint64_t composedTasks_ = 0;
  std::string composedClock_;
  bool inputSinceCompose_ = true;
  std::mutex consoleMutex_;  // the console is written from any thread
  std::vector<std::string> console_;
  std::size_t consoleRead_ = 0;
  mutable std::mutex openedMutex_;  // the opener may be called from any thread
  std::vector<std::string> openedURLs_;
  std::size_t openedRead_ = 0;
  bool refusesURLs_ = false;
  std::shared_ptr<AudioInputSource> audioInput_;
  std::shared_ptr<VideoCaptureSource> camera_;
  std::optional<std::string> photosFolder_;
};
