// The whole application under test: launched in the headless host with a fresh home, a virtual clock,
// a seeded random source and scripted sensors. Finders look at what is on screen; a failure message
// lists it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "host/AppSession.h"
#include "support/TempDir.h"

class FrameBuffer;
class VideoCaptureSource;
class UIView;
class UIViewController;

// Which views to find: all visible views for which the predicate holds.
struct Finder {
  std::string description;
  std::function<bool(const UIView&)> matches;

  static Finder byText(const std::string& text);
  static Finder byImage(const std::string& imageName);
  static Finder byClass(const std::string& className);
};

struct TesterOptions {
  std::uint64_t seed = 1;
  // The device's local clock at launch; 18 December 2026 at noon unless a test says otherwise.
  std::string date = "2026-12-18T12:00:00";
  std::optional<std::string> settingsFile;
  std::optional<std::string> home;  // a fresh temporary one when unset
  std::optional<std::string> deviceModel;
  std::shared_ptr<VideoCaptureSource> camera;  // none: a device without a camera
};

// What a script run through the script host in this process answered.
struct ScriptRun {
  int status;
  std::vector<nlohmann::json> answers;  // one per `show` line
  std::string errors;                   // standard error
};

class AppTester {
 public:
  explicit AppTester(TesterOptions options = {});
  ~AppTester();

  void launch();
  void relaunch();
  void terminate();
  AppSession& session() { return *session_; }
  const std::string& home() const { return home_; }
  std::string documentsPath(const std::string& file) const;

  void advance(double seconds);
  void tap(CGPoint point);
  // Taps the centre of the one visible view the finder names (a test failure otherwise).
  void tap(const Finder& finder);
  void touchDown(CGPoint point);
  void touchMove(CGPoint point);
  void touchUp(CGPoint point);
  void tilt(double x, double y, double z);
  // The audio input: a silent synthetic microphone at first; a level in dBFS; none at all. Route
  // changes and interruptions reach the audio session's listeners at once.
  void setMicrophoneLevel(double dBFS) { session_->setMicrophoneLevel(dBFS); }
  void microphoneOff() { session_->setAudioInput(nullptr); }
  void postRouteChange(std::int32_t reason) { session_->postRouteChange(reason); }
  void beginInterruption() { session_->beginInterruption(); }
  void endInterruption() { session_->endInterruption(); }
  // Taps the frontmost alert's button; a test failure when there is no alert or no such button.
  void tapAlertButton(const std::string& title);
  // Types into the text field that has the keyboard, or presses its return key; a test failure when
  // no field has it.
  void type(const std::string& text);
  void pressReturn();
  // Makes the screen class registered under `className` and pushes it on the application's
  // navigation stack, as the menu would; null after a test failure when there is no such class.
  std::shared_ptr<UIViewController> open(const std::string& className);

  std::vector<std::shared_ptr<UIView>> findAll(const Finder& finder) const;
  // The one visible view the finder names, or null after a test failure that lists the screen.
  std::shared_ptr<UIView> find(const Finder& finder) const;
  bool exists(const Finder& finder) const { return !findAll(finder).empty(); }

  nlohmann::json alert() const { return session_->describeAlert(); }
  nlohmann::json navigation() const { return session_->describeNavigation(); }
  const std::vector<std::string>& console() const { return session_->console(); }
  bool consoleContains(const std::string& line) const;
  // The links handed to the URL opener, which records them instead of starting anything; with
  // refusing, it answers that it could not open them (no mail application, say).
  std::vector<std::string> openedURLs() const { return session_->openedURLs(); }
  void setURLOpenerRefuses(bool refuses) { session_->setURLOpenerRefuses(refuses); }
  FrameBuffer& screenshot() { return session_->compose(); }

  // Runs `script` through the script host against this application.
  ScriptRun runScript(const std::string& script);

  // What is on screen, for failure messages.
  std::string describeScreen() const;

 private:
  TesterOptions options_;
  std::unique_ptr<TempDir> ownHome_;
  std::string home_;
  std::unique_ptr<AppSession> session_;
};
