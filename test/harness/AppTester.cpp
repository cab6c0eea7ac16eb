#include "harness/AppTester.h"
#include <sstream>
#include "host/ScriptHost.h"
#include <gtest/gtest.h>
#include <ctime>
#include "foundation/RunLoop.h"
#include "ui/UINavigationController.h"
#include "ui/UIView.h"
#include "ui/UIWindow.h"

namespace {
double localTime(const std::string& text) {
  std::tm tm{};
  std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
              &tm.tm_sec);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm));
}

bool isShown(const UIView& view) {
  for (const UIView* v = &view; v; v = v->superview().get()) {
    if (v->isHidden() || v->alpha() <= 0) return false;
  }
  return true;
}

void collect(const std::shared_ptr<UIView>& view, const Finder& finder, std::vector<std::shared_ptr<UIView>>& found) {
  if (view->isHidden() || view->alpha() <= 0) return;
  if (finder.matches(*view)) found.push_back(view);
  for (const auto& child : view->subviews()) collect(child, finder, found);
}
}  // namespace

Finder Finder::byText(const std::string& text) {
  return {"text \"" + text + "\"", [text](const UIView& v) { return v.describedText() == text; }};
}
Finder Finder::byImage(const std::string& imageName) {
  return {"image \"" + imageName + "\"", [imageName](const UIView& v) { return v.describedImage() == imageName; }};
}
Finder Finder::byClass(const std::string& className) {
  return {"class " + className, [className](const UIView& v) { return className == v.className(); }};
}

AppTester::AppTester(TesterOptions options)
    : options_(std::move(options)) {
  if (options_.home) {
    home_ = *options_.home;
  } else {
    ownHome_ = std::make_unique<TempDir>();
    home_ = ownHome_->path();
  }
  LaunchOptions launch;
  launch.home = home_;
  launch.settingsFile = options_.settingsFile;
  launch.seed = options_.seed;
  launch.wallStart = localTime(options_.date);
  launch.echoConsole = false;
  launch.deviceModel = options_.deviceModel;
  session_ = std::make_unique<AppSession>(launch);
  session_->setCamera(options_.camera);
}

AppTester::~AppTester() {
  session_->terminate();
}

void AppTester::launch() { session_->launch(); }
void AppTester::relaunch() { session_->relaunch(); }
void AppTester::terminate() { session_->terminate(); }

std::string AppTester::documentsPath(const std::string& file) const { return home_ + "/Documents/" + file; }

void AppTester::advance(double seconds) { session_->advance(seconds); }
void AppTester::tap(CGPoint point) { session_->tap(point); }
void AppTester::touchDown(CGPoint point) { session_->touch(UITouchPhase::Began, point); }
void AppTester::touchMove(CGPoint point) { session_->touch(UITouchPhase::Moved, point); }
void AppTester::touchUp(CGPoint point) { session_->touch(UITouchPhase::Ended, point); }
void AppTester::tilt(double x, double y, double z) { session_->tilt(x, y, z); }

void AppTester::tap(const Finder& finder) {
  auto view = find(finder);
  if (!view) return;
  const CGRect bounds = view->bounds();
  tap(view->convertPointToWindow(CGPointMake(bounds.midX(), bounds.midY())));
}

void AppTester::tapAlertButton(const std::string& title) {
  if (!session_->tapAlertButton(title)) {
    ADD_FAILURE() << "no alert button \"" << title << "\"; alert: " << alert().dump() << "\n" << describeScreen();
  }
}

void AppTester::type(const std::string& text) {
  if (!session_->type(text)) ADD_FAILURE() << "no text field has the keyboard\n" << describeScreen();
}

void AppTester::pressReturn() {
  if (!session_->pressKey(UIKey::Return)) ADD_FAILURE() << "no text field has the keyboard\n" << describeScreen();
}

std::shared_ptr<UIViewController> AppTester::open(const std::string& className) {
  try {
    return session_->openScreen(className);
  } catch (const std::runtime_error& error) {
    ADD_FAILURE() << "cannot open a screen of class " << className << ": " << error.what();
    return nullptr;
  }
}

std::vector<std::shared_ptr<UIView>> AppTester::findAll(const Finder& finder) const {
  std::vector<std::shared_ptr<UIView>> found;
  collect(std::static_pointer_cast<UIView>(session_->window().shared_from_this()), finder, found);
  return found;
}

std::shared_ptr<UIView> AppTester::find(const Finder& finder) const {
  auto found = findAll(finder);
  if (found.size() == 1 && isShown(*found[0])) return found[0];
  ADD_FAILURE() << "expected one view with " << finder.description << ", found " << found.size() << "\n"
                << describeScreen();
  return nullptr;
}

bool AppTester::consoleContains(const std::string& line) const {
  for (const auto& l : console()) {
    if (l == line) return true;
  }
  return false;
}

std::string AppTester::describeScreen() const {
  return "on screen: " + session_->describeTree().dump(1) + "\nalert: " + alert().dump();
}

ScriptRun AppTester::runScript(const std::string& script) {
  std::ostringstream out;
  std::istringstream in(script);
  testing::internal::CaptureStderr();
  ScriptRun run{ScriptHost(*session_, out).run(in), {}, ""};
  run.errors = testing::internal::GetCapturedStderr();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.answers.push_back(nlohmann::json::parse(line));
  return run;
}
