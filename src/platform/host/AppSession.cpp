#include "host/AppSession.h"
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include "audio/AudioInput.h"
#include "audio/AudioSession.h"
#include "audio/SyntheticAudioSource.h"
#include "engine/Director.h"
#include "foundation/AppHome.h"
#include "foundation/ClassRegistry.h"
#include "foundation/HomeLock.h"
#include "foundation/InspectableState.h"
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/SharedAs.h"
#include "foundation/SteadyClock.h"
#include "foundation/URLOpener.h"
#include "foundation/VirtualClock.h"
#include "graphics/FontRules.h"
#include "graphics/FrameBuffer.h"
#include "sensors/UIAccelerometer.h"
#include "sensors/UIDevice.h"
#include "services/CameraDevice.h"
#include "services/PhotoLibrary.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIStatusBar.h"
#include "ui/UIWindow.h"
#include "ui/ViewTreeDescription.h"

namespace {
// How long a terminate waits for downloads and other threads to give up.
constexpr double kBackgroundWorkLimit = 3.0;

double realWallNow() { return static_cast<double>(std::time(nullptr)); }

// The lines after the first `read` ones; they count as read from now on.
std::vector<std::string> unread(const std::vector<std::string>& lines, std::size_t& read) {
  std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(read), lines.end());
  read = lines.size();
  return rest;
}
}  // namespace

AppSession::AppSession(LaunchOptions options)
    : options_(std::move(options)), audioInput_(SyntheticAudioSource::make()) {}

AppSession::~AppSession() {
  if (running_) terminate();
}

void AppSession::launch() {
  if (running_) return;
  LaunchContext::begin();
  try {
    startLaunch();
  } catch (...) {
    LaunchContext::end();  // a refused launch leaves nothing behind, the console sink included
    throw;
  }
}

void AppSession::startLaunch() {
  const std::string bundle = NSBundle::mainBundle().resourcePath();
  if (!NSBundle::mainBundle().isComplete()) throw std::runtime_error(NSBundle::mainBundle().missingReason());
  FontRules::install(bundle);
  if (options_.virtualTime) {
    // A relaunch goes on from the device clock where the last run left it.
    const double wall = wallAtLaunch_ ? wallAtLaunch_ : options_.wallStart.value_or(realWallNow());
    RunLoop::main().reset(std::make_shared<VirtualClock>(wall));
  } else {
    RunLoop::main().reset(std::make_shared<SteadyClock>());
  }
  claimHome();
  Settings::shared().load(options_.settingsFile);
  if (options_.seed) Random::shared().seed(*options_.seed);
  if (options_.deviceModel) UIDevice::currentDevice().setModel(*options_.deviceModel);
  AudioInput::setSource(audioInput_);
  CameraDevice::setSource(camera_);
  PhotoLibrary::shared()->setFolder(photosFolder_);

  auto delegate = ClassRegistry<UIApplicationDelegate>::make(options_.delegateClassName);
  if (!delegate) throw std::runtime_error("no application delegate class named " + options_.delegateClassName);
  // Only now that nothing can refuse the launch.
  Log::setSink([this](const std::string& line) {
    {
      std::lock_guard lock(consoleMutex_);
      console_.push_back(line);
    }
    if (options_.echoConsole) {
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
    }
  });
  if (!options_.opensURLsOnDesktop) {
    URLOpener::setHandler([this](const std::string& url) {
      std::lock_guard lock(openedMutex_);
      openedURLs_.push_back(url);
      return !refusesURLs_;
    });
  }
  auto& application = UIApplication::sharedApplication();
  application.setDelegate(delegate);
  window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
  delegate->setWindow(window_);
  running_ = true;
  delegate->applicationDidFinishLaunching(application);
  RunLoop::main().runDue();
}

void AppSession::claimHome() {
  const std::string home = options_.home && !options_.home->empty() ? *options_.home : AppHome::defaultPath();
  if (home.empty()) throw std::runtime_error("no home folder: neither HOME nor XDG_DATA_HOME is set; give one with --home DIR");
  // A folder inside that cannot be made leaves the application running: its writes there fail.
  AppHome::setUp(home);
  std::string why;
  switch (LaunchContext::current().part<HomeLock>().take(AppHome::path(), why)) {
    case HomeLock::Result::Taken:
      return;
    case HomeLock::Result::InUse:
      throw std::runtime_error("the home " + AppHome::path() +
                               " is in use by another Kvorra; start this one with its own --home DIR");
    case HomeLock::Result::Unwritable:
      throw std::runtime_error("cannot write in the home " + AppHome::path() + ": " + why);
  }
}

void AppSession::terminate() {
  if (!running_) return;
  auto& application = UIApplication::sharedApplication();
  if (auto delegate = application.delegate()) delegate->applicationWillTerminate(application);
  running_ = false;
  wallAtLaunch_ = RunLoop::main().clock().wallNow();
  // Downloads give up; what they would still hand back is dropped.
  if (!RunLoop::main().endBackgroundWork(kBackgroundWorkLimit)) {
    std::fprintf(stderr, "kvorra: background work did not end within %.0f s\n", kBackgroundWorkLimit);
  }
  // The application's objects first (the window and its screens go with the delegate), then every
  // part of the launch, newest first.
  application.setDelegate(nullptr);
  window_ = nullptr;
  LaunchContext::end();
}

void AppSession::relaunch() {
  terminate();
  launch();
}

void AppSession::advance(double seconds) { RunLoop::main().advance(seconds); }

void AppSession::waitAndRun(double maxWait) { RunLoop::main().waitAndRun(maxWait); }

double AppSession::now() const { return RunLoop::main().now(); }

void AppSession::touch(UITouchPhase phase, CGPoint windowPoint) {
  window().sendTouch(phase, windowPoint, RunLoop::main().now());
  afterInput(true);
}

void AppSession::tap(CGPoint windowPoint) {
  touch(UITouchPhase::Began, windowPoint);
  touch(UITouchPhase::Ended, windowPoint);
}

void AppSession::tilt(double x, double y, double z) {
  UIAccelerometer::sharedAccelerometer().setCurrentAcceleration(x, y, z);
}

bool AppSession::type(const std::string& text) { return afterInput(window().sendText(text)); }

bool AppSession::pressKey(UIKey key) { return afterInput(window().sendKey(key)); }

bool AppSession::scroll(CGPoint windowPoint, int notches) {
  return afterInput(window().sendScrollWheel(windowPoint, notches));
}

bool AppSession::afterInput(bool handled) {
  inputSinceCompose_ = true;
  RunLoop::main().runDue();
  return handled;
}

std::shared_ptr<UIViewController> AppSession::openScreen(const std::string& className) {
  auto screen = ClassRegistry<UIViewController>::make(className);
  if (!screen) throw std::runtime_error("no screen class named \"" + className + "\"");
  auto navigation = navigationController();
  if (!navigation) throw std::runtime_error("the application has no navigation controller");
  navigation->pushViewController(screen, true);
  RunLoop::main().runDue();
  return screen;
}

bool AppSession::tapAlertButton(const std::string& title) {
  auto alert = frontmostAlert();
  return afterInput(alert && alert->tapButtonWithTitle(title));
}

void AppSession::setAudioInput(std::shared_ptr<AudioInputSource> input) {
  audioInput_ = std::move(input);
  if (running_) AudioInput::setSource(audioInput_);
}

void AppSession::setMicrophoneLevel(double dBFS) {
  auto microphone = std::dynamic_pointer_cast<SyntheticAudioSource>(audioInput_);
  if (!microphone) {
    microphone = SyntheticAudioSource::make();
    setAudioInput(microphone);
  }
  microphone->setLevel(dBFS);
}

void AppSession::setCamera(std::shared_ptr<VideoCaptureSource> camera) {
  camera_ = std::move(camera);
  if (running_) CameraDevice::setSource(camera_);
}

void AppSession::setPhotosFolder(std::optional<std::string> folder) {
  photosFolder_ = std::move(folder);
  if (running_) PhotoLibrary::shared()->setFolder(photosFolder_);
}

void AppSession::postRouteChange(std::int32_t reason) {
  AudioSession::postRouteChange(reason);
  RunLoop::main().runDue();
}

void AppSession::captureDeviceChanged(bool appeared) {
  if (!running_) return;
  if (appeared) {
    AudioInput::captureDeviceAdded();
  } else {
    AudioInput::captureDeviceRemoved();
  }
  RunLoop::main().runDue();
}

void AppSession::beginInterruption() {
  AudioSession::beginInterruption();
  RunLoop::main().runDue();
}

void AppSession::endInterruption() {
  AudioSession::endInterruption();
  RunLoop::main().runDue();
}

UIWindow& AppSession::window() const { return *window_; }

std::shared_ptr<UIAlertView> AppSession::frontmostAlert() const {
  auto alerts = UIAlertView::visibleAlerts();
  return alerts.empty() ? nullptr : alerts.back();
}

std::shared_ptr<UINavigationController> AppSession::navigationController() const {
  // The navigation controller whose view is a direct child of the window (the application's stack).
  for (const auto& view : window().subviews()) {
    if (auto* controller = dynamic_cast<UINavigationController*>(view->viewController())) {
      return sharedAs<UINavigationController>(controller);
    }
  }
  return nullptr;
}

bool AppSession::isLandscape() const {
  return Director::sharedDirector().deviceOrientation() == DeviceOrientation::LandscapeLeft;
}

std::string AppSession::statusBarClock() const {
  if (UIApplication::sharedApplication().isStatusBarHidden()) return {};
  return UIStatusBar::clockText(RunLoop::main().clock().wallNow());
}

std::uint64_t AppSession::workThatMayShow() const {
  return RunLoop::main().tasksRun() - static_cast<std::uint64_t>(Director::sharedDirector().quietFrames());
}

bool AppSession::needsDisplay() const {
  return inputSinceCompose_ || workThatMayShow() != composedTasks_ || statusBarClock() != composedClock_;
}

FrameBuffer& AppSession::compose() { return compose(optionsScale()); }

FrameBuffer& AppSession::compose(int scale, bool whole) {
  const bool fresh = !frame_ || frame_->scale() != scale;
  if (fresh) frame_ = std::make_unique<FrameBuffer>(320, 480, scale);
  // Asked every time: what it tells is against the frame composed last, however it was composed.
  const auto changes = changes_.next(window(), scale);
  window().composeInto(*frame_, fresh || whole || !changes ? nullptr : &*changes);
  composedTasks_ = workThatMayShow();
  composedClock_ = statusBarClock();
  inputSinceCompose_ = false;
  return *frame_;
}

nlohmann::json AppSession::describeAlert() const {
  auto alert = frontmostAlert();
  if (!alert) return nullptr;
  return {{"title", alert->title()}, {"message", alert->message()}, {"buttons", alert->buttonTitles()}};
}

nlohmann::json AppSession::describeTree() const { return ViewTreeDescription::describe(window()); }

nlohmann::json AppSession::describeNavigation() const {
  auto nav = navigationController();
  if (!nav) return nullptr;
  nlohmann::json screens = nlohmann::json::array();
  for (const auto& controller : nav->viewControllers()) {
    screens.push_back({{"class", controller->className()}, {"title", controller->title()}});
  }
  return {{"screens", screens}, {"barHidden", nav->isNavigationBarHidden()}};
}

nlohmann::json AppSession::describeGlobals() const {
  nlohmann::json globals = nlohmann::json::object();
  for (const auto& [key, value] : InspectableState::globals()) {
    auto& slot = globals[key];
    std::visit([&](const auto& v) { slot = v; }, value);
  }
  return globals;
}

nlohmann::json AppSession::describeDefaults() const {
  nlohmann::json defaults = nlohmann::json::object();
  for (const auto& [key, value] : NSUserDefaults::standardUserDefaults().dictionaryRepresentation()) {
    switch (value.type()) {
      case PropertyList::Type::String:
        defaults[key] = *value.string();
        break;
      case PropertyList::Type::Integer:
        defaults[key] = value.integerValue();
        break;
      case PropertyList::Type::Real:
        defaults[key] = value.doubleValue();
        break;
      case PropertyList::Type::Boolean:
        defaults[key] = value.boolValue();
        break;
      case PropertyList::Type::Date:
        defaults[key] = value.date()->timeIntervalSince1970();
        break;
      default:
        defaults[key] = nullptr;  // collections and data are not shown
    }
  }
  return defaults;
}

std::vector<std::string> AppSession::takeConsole() {
  std::lock_guard lock(consoleMutex_);
  return unread(console_, consoleRead_);
}

std::vector<std::string> AppSession::openedURLs() const {
  std::lock_guard lock(openedMutex_);
  return openedURLs_;
}

std::vector<std::string> AppSession::takeOpenedURLs() {
  std::lock_guard lock(openedMutex_);
  return unread(openedURLs_, openedRead_);
}

void AppSession::setURLOpenerRefuses(bool refuses) {
  std::lock_guard lock(openedMutex_);
  refusesURLs_ = refuses;
}
