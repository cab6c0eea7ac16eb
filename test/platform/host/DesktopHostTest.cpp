// The desktop window under SDL's offscreen video driver and its disk audio driver, driven with real SDL
// events: what reaches the application through a letterboxed or turned window, the tilt from each input,
// the dialog keys, the wheel over a picker, a table, a web page and the photo grid, the microphone,
// that an idle screen composes no frames, and that the window shows each frame whole.
#include <gtest/gtest.h>
#include <SDL.h>
#include <dlfcn.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <list>
#include <set>
#include "audio/AudioInputSource.h"
#include "engine/Director.h"
#include "graphics/FrameBuffer.h"
#include "engine/Scene.h"
#include "foundation/ClassRegistry.h"
#include "foundation/RunLoop.h"
#include "host/DesktopHost.h"
#include "sensors/UIAccelerometer.h"
#include "services/PhotoGridCell.h"
#include "services/PhotoGridView.h"
#include "support/GoldenImage.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIPickerView.h"
#include "ui/UIPickerViewDataSource.h"
#include "ui/UIPickerViewDelegate.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITableViewDataSource.h"
#include "ui/UITouch.h"
#include "ui/UIWebView.h"
#include "ui/UIWindow.h"

namespace {
// Where the finger went, in window coordinates.
struct TouchRecorder : UIView {
  using UIView::UIView;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent*) override { record("began", touches); }
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent*) override { record("moved", touches); }
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent*) override { record("ended", touches); }
  void record(const char* phase, const std::set<UITouch*>& touches) {
    const CGPoint p = (*touches.begin())->locationInView(nullptr);
    seen.push_back({phase, p});
  }
  std::vector<std::pair<std::string, CGPoint>> seen;
};

struct Digits : UIPickerViewDataSource, UIPickerViewDelegate {
  int numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
  int pickerViewNumberOfRowsInComponent(UIPickerView&, int) override { return 10; }
  void pickerViewDidSelectRowInComponent(UIPickerView&, int row, int component) { told.push_back({component, row}); }
  std::vector<std::pair<int, int>> told;
};

// A screen that fills the window with a touch recorder and has a two-column picker at its bottom.
struct RecordingDelegate : UIApplicationDelegate {
  static inline std::shared_ptr<TouchRecorder> recorder;
  static inline std::shared_ptr<UIPickerView> picker;
  static inline std::shared_ptr<Digits> digits;
  void setWindow(std::shared_ptr<UIWindow> w) override { window_ = std::move(w); }
  std::shared_ptr<UIWindow> window() const override { return window_; }
  void applicationDidFinishLaunching(UIApplication&) override {
    recorder = std::make_shared<TouchRecorder>(CGRectMake(0, 0, 320, 264));
    window_->addSubview(recorder);
    picker = std::make_shared<UIPickerView>(CGRectMake(0, 264, 320, UIPickerView::kHeight));
    digits = std::make_shared<Digits>();
    picker->setDataSource(digits);
    picker->setDelegate(digits);
    window_->addSubview(picker);
    window_->makeKeyAndVisible();
  }
  std::shared_ptr<UIWindow> window_;
};
const ClassRegistry<UIApplicationDelegate>::Entry registration("DesktopHostTestDelegate",
                                                               [] { return std::make_shared<RecordingDelegate>(); });

class DesktopHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The offscreen driver loads the GL driver for each window and unloads it when the window closes,
    // with the caches it keeps for the process; pinned, they stay reachable for the leak check at exit.
    for (const char* driver : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    }
  }
  void SetUp() override {
    // The disk driver's microphone reads this file.
    std::ofstream(sound_.file("in.raw"), std::ios::binary) << std::string(48000, '\0');
    setEnvironment("SDL_VIDEODRIVER", "offscreen");
    setEnvironment("SDL_AUDIODRIVER", "disk");
    setEnvironment("SDL_DISKAUDIOFILEIN", sound_.file("in.raw"));
    setEnvironment("SDL_DISKAUDIOFILE", sound_.file("out.raw"));
    // The offscreen window never has the focus, which SDL otherwise wants for controller input.
    setEnvironment("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  }
  // Sets a variable for this test; TearDown puts back what was there.
  void setEnvironment(const char* name, const std::string& value) { environment_.emplace_back(name, value); }
  void TearDown() override {
    host_.reset();
    session_.reset();
    RecordingDelegate::recorder = nullptr;
    RecordingDelegate::picker = nullptr;
    RecordingDelegate::digits = nullptr;
    environment_.clear();
  }

  DesktopHost& open(const std::string& delegate = "DesktopHostTestDelegate", int scale = 1) {
    LaunchOptions options;
    options.delegateClassName = delegate;
    options.home = home_.path();
    options.virtualTime = false;
    options.echoConsole = false;
    session_ = std::make_unique<AppSession>(options);
    host_ = std::make_unique<DesktopHost>(*session_, scale);
    EXPECT_TRUE(host_->open());
    step();
    return *host_;
  }
  void step(int turns = 3) {
    for (int i = 0; i < turns; ++i) ASSERT_TRUE(host_->step(0));
  }
  // Runs the real loop for `seconds` of real time.
  void run(double seconds) {
    const double end = session_->now() + seconds;
    while (session_->now() < end) ASSERT_TRUE(host_->step(DesktopHost::kIdleWait));
  }

  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(host_->window());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(host_->window());
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }
  void click(int x, int y) {
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    step();
  }
  void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(host_->window());
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    push(e);
  }
  void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    key(SDL_KEYDOWN, sym, mod);
    key(SDL_KEYUP, sym, mod);
    step();
  }
  void wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(host_->window());
    e.wheel.y = y;
    push(e);
    step();
  }
  std::pair<int, int> windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(host_->window(), &w, &h);
    return {w, h};
  }
  std::pair<int, int> minimumSize() const {
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(host_->window(), &w, &h);
    return {w, h};
  }
  void resize(int w, int h) {
    SDL_SetWindowSize(host_->window(), w, h);
    step();
  }
  void turn(DeviceOrientation orientation) {
    Director::sharedDirector().setDeviceOrientation(orientation);
    step();
  }
  static UIAcceleration tilt() { return UIAccelerometer::sharedAccelerometer().currentAcceleration(); }

  TempDir home_, sound_;
  std::list<ScopedEnvironment> environment_;
  std::unique_ptr<AppSession> session_;
  std::unique_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, TouchesReachThePhoneThroughALetterboxedAndATurnedWindow) {
  open();
  // Twice as wide as the phone's shape: the screen sits in the middle at its own scale.
  SDL_SetWindowSize(host_->window(), 640, 480);
  step();
  mouse(SDL_MOUSEBUTTONDOWN, 160 + 100, 200);
  mouse(SDL_MOUSEMOTION, 160 + 110, 180);
  mouse(SDL_MOUSEBUTTONUP, 160 + 110, 180);
  step();
  auto& seen = RecordingDelegate::recorder->seen;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, "began");
  EXPECT_NEAR(seen[0].second.x, 100, 1);
  EXPECT_NEAR(seen[0].second.y, 200, 1);
  EXPECT_NEAR(seen[2].second.x, 110, 1);
  EXPECT_NEAR(seen[2].second.y, 180, 1);

  // In landscape the window turns: 480 x 320 points, its top-left corner the phone's top-right.
  turn(DeviceOrientation::LandscapeLeft);
  resize(480, 320);
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(SDL_GetRenderer(host_->window()), &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 320);
  seen.clear();
  click(10, 20);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0].second.x, 300, 1);
  EXPECT_NEAR(seen[0].second.y, 10, 1);

  Director::sharedDirector().setDeviceOrientation(DeviceOrientation::Portrait);
  step();
  SDL_RenderGetLogicalSize(SDL_GetRenderer(host_->window()), &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 480);
}

// The offscreen display is 1024 x 768, its usable area all of it; a window's frame is not known there,
// so 40 points are kept for a title bar.
TEST_F(DesktopHostTest, TurningKeepsEachOrientationsSizeAndFitsTheDisplay) {
  using Size = std::pair<int, int>;
  open();
  EXPECT_EQ(minimumSize(), Size(320, 480));
  // The phone's shape turns with the phone, at the same scale.
  turn(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(windowSize(), Size(480, 320));
  EXPECT_EQ(minimumSize(), Size(480, 320));
  turn(DeviceOrientation::Portrait);
  EXPECT_EQ(windowSize(), Size(320, 480));
  EXPECT_EQ(minimumSize(), Size(320, 480));

  // A wide window keeps its size into landscape and comes back as it was, not turned; each
  // orientation's size comes back.
  host_.reset();
  open();
  resize(1000, 600);
  turn(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(windowSize(), Size(1000, 600));
  resize(900, 500);  // the person's landscape size
  turn(DeviceOrientation::Portrait);
  EXPECT_EQ(windowSize(), Size(1000, 600));
  turn(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(windowSize(), Size(900, 500));

  // Turned, a tall window would not fit: it shrinks into the display with its shape and stays on it.
  host_.reset();
  open();
  resize(500, 1100);
  turn(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(windowSize(), Size(1024, 465));
  int x = 0, y = 0;
  SDL_GetWindowPosition(host_->window(), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_GE(y, 40);
  EXPECT_LE(y + 465, 768);
}

TEST_F(DesktopHostTest, ScaleTwoOnAShortDisplayOpensWhereItFitsAndSaysSo) {
  testing::internal::CaptureStderr();
  open("DesktopHostTestDelegate", 2);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "kvorra: --scale 2 does not fit the display; the window opens at 485 x 728\n");
  EXPECT_EQ(windowSize(), std::make_pair(485, 728));
  int x = 0, y = 0;
  SDL_GetWindowPosition(host_->window(), &x, &y);
  EXPECT_GE(y, 0);
}

TEST_F(DesktopHostTest, MouseDragAndArrowKeysTiltTheAccelerometer) {
  open();
  // Right button: 1 g per 200 points from where the press began; let go, level.
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
  mouse(SDL_MOUSEMOTION, 200, 60);
  step();
  EXPECT_NEAR(tilt().x, 0.5, 1e-6);
  EXPECT_NEAR(tilt().y, 0.2, 1e-6);
  EXPECT_NEAR(tilt().z, -1, 1e-6);
  EXPECT_TRUE(RecordingDelegate::recorder->seen.empty()) << "a tilting drag is no touch";
  mouse(SDL_MOUSEBUTTONUP, 200, 60, SDL_BUTTON_RIGHT);
  step();
  EXPECT_EQ(tilt().x, 0);
  EXPECT_EQ(tilt().y, 0);

  // Ctrl with the left button tilts too.
  SDL_SetModState(KMOD_LCTRL);
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  mouse(SDL_MOUSEMOTION, 100, 150);
  step();
  SDL_SetModState(KMOD_NONE);
  EXPECT_NEAR(tilt().y, -0.25, 1e-6);
  mouse(SDL_MOUSEBUTTONUP, 100, 150);
  step();
  EXPECT_EQ(tilt().y, 0);
  EXPECT_TRUE(RecordingDelegate::recorder->seen.empty());

  // An arrow leans gradually, at most half a g; Shift jolts at once.
  key(SDL_KEYDOWN, SDLK_RIGHT);
  run(0.1);
  EXPECT_GT(tilt().x, 0);
  EXPECT_LT(tilt().x, 0.5);
  run(0.6);
  EXPECT_NEAR(tilt().x, 0.5, 1e-9);
  key(SDL_KEYUP, SDLK_RIGHT);
  run(0.6);
  EXPECT_EQ(tilt().x, 0);
  key(SDL_KEYDOWN, SDLK_UP, KMOD_LSHIFT);
  step();
  EXPECT_EQ(tilt().y, 2.0);
  key(SDL_KEYUP, SDLK_UP);
  run(0.6);
  EXPECT_EQ(tilt().y, 0);
}

TEST_F(DesktopHostTest, AGameControllerTiltsWithItsStickAndItsMotionSensor) {
  open();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  step();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
  step();
  EXPECT_NEAR(tilt().x, 1, 1e-3);
  EXPECT_NEAR(tilt().y, 1, 1e-3);

  // Its accelerometer: lying flat it reads the push that holds it up; rolled right, gravity to the right.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_Event sensor{};
  sensor.type = SDL_CONTROLLERSENSORUPDATE;
  sensor.csensor.which = id;
  sensor.csensor.sensor = SDL_SENSOR_ACCEL;
  sensor.csensor.data[0] = -0.5f * 9.80665f;
  sensor.csensor.data[1] = 0.866f * 9.80665f;
  push(sensor);
  step();
  EXPECT_NEAR(tilt().x, 0.5, 1e-3);
  EXPECT_NEAR(tilt().y, 0, 1e-3);
  EXPECT_NEAR(tilt().z, -0.866, 1e-3);

  // A presses a dialog's button as Return does.
  std::make_shared<UIAlertView>("", "Ready?", nullptr, "", std::vector<std::string>{"GO"})->show();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  step();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  step();
  EXPECT_EQ(session_->frontmostAlert(), nullptr);

  // Unplugged, the phone lies level.
  SDL_JoystickClose(joystick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  step();
  EXPECT_EQ(tilt().x, 0);
  EXPECT_EQ(tilt().z, -1);
}

TEST_F(DesktopHostTest, TheWheelTurnsThePickerColumnUnderThePointerAndScrollsTables) {
  open();
  mouse(SDL_MOUSEMOTION, 240, 372);  // the right-hand column
  wheel(-2);  // towards the person: on down the list
  EXPECT_EQ(RecordingDelegate::picker->selectedRowInComponent(1), 2);
  EXPECT_EQ(RecordingDelegate::picker->selectedRowInComponent(0), 0);
  ASSERT_EQ(RecordingDelegate::digits->told.size(), 1u);
  EXPECT_EQ(RecordingDelegate::digits->told[0], std::make_pair(1, 2));

  struct Rows : UITableViewDataSource {
    int tableViewNumberOfRowsInSection(UITableView&, int) override { return 50; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, NSIndexPath) override {
      return nullptr;
    }
  };
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 200), UITableViewStyle::Plain);
  table->setDataSource(rows);
  session_->window().addSubview(table);
  mouse(SDL_MOUSEMOTION, 100, 100);
  wheel(-3);
  EXPECT_GT(table->contentOffset().y, 0);
  const CGFloat down = table->contentOffset().y;
  wheel(1);
  EXPECT_LT(table->contentOffset().y, down);
  wheel(10);
  EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(DesktopHostTest, TheWheelScrollsAWebPageAndThePhotoGridUnderThePointer) {
  TestHttpServer http;
  http.server().Get("/tall.htm", [](const httplib::Request&, httplib::Response& res) {
    std::string page = "<html><body>";
    for (int i = 0; i < 60; ++i) page += "<p>Line " + std::to_string(i) + "</p>";
    res.set_content(page + "<p><a href=\"/end.htm\">The end</a></p></body></html>", "text/html");
  });
  http.server().Get("/end.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<p>Done</p>", "text/html");
  });
  http.start();
  open();
  auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 200));
  session_->window().addSubview(web);
  web->loadRequest(NSURLRequest::requestWithURL(http.url("/tall.htm")));
  for (int i = 0; i < 100 && web->isLoading(); ++i) run(0.05);
  ASSERT_FALSE(web->isLoading());
  mouse(SDL_MOUSEMOTION, 100, 100);
  wheel(-3);  // towards the person: on down the page
  EXPECT_EQ(web->contentOffset().y, 120);
  wheel(1);
  EXPECT_EQ(web->contentOffset().y, 80);
  wheel(10);
  EXPECT_EQ(web->contentOffset().y, 0);
  // At the end, the link at the bottom is where the click lands.
  wheel(-100);
  ASSERT_GT(web->contentOffset().y, 1000);
  ASSERT_EQ(web->links().size(), 1u);
  const CGRect link = web->links()[0].frame;
  const CGPoint at = web->convertPointToWindow(CGPointMake(link.midX(), link.midY()));
  ASSERT_LT(at.y, 200);
  click(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_EQ(web->request()->URL(), http.url("/end.htm"));

  // The grid over the page: 40 photos, ten rows of 79 points, in 200 points.
  auto grid = std::make_shared<PhotoGridView>(CGRectMake(0, 0, 320, 200));
  std::vector<std::shared_ptr<PhotoGridCell>> cells;
  for (int i = 0; i < 40; ++i) cells.push_back(std::make_shared<PhotoGridCell>("p" + std::to_string(i), ""));
  grid->setCells(std::move(cells));
  session_->window().addSubview(grid);
  wheel(-2);
  EXPECT_EQ(grid->contentOffset().y, 80);
  wheel(-100);
  EXPECT_EQ(grid->contentOffset().y, 10 * 79 + 4 - 200);
}

TEST_F(DesktopHostTest, DialogKeysPressTheDialogsButtonsAndEscapeGoesBack) {
  open("KvorraAppDelegate");
  // The disclaimer's one button.
  ASSERT_NE(session_->frontmostAlert(), nullptr);
  press(SDLK_RETURN);
  run(0.5);
  EXPECT_EQ(session_->frontmostAlert(), nullptr);

  // Several buttons: Return and Space press the cancel one, Escape too.
  for (SDL_Keycode sym : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE}) {
    int clicked = -1;
    struct Told : UIAlertViewDelegate {
      int* clicked;
      explicit Told(int* c) : clicked(c) {}
      void alertViewClickedButtonAtIndex(UIAlertView&, int index) override { *clicked = index; }
    };
    auto told = std::make_shared<Told>(&clicked);
    std::make_shared<UIAlertView>("Sure?", "", told, "No", std::vector<std::string>{"Yes"})->show();
    ASSERT_NE(session_->frontmostAlert(), nullptr);
    EXPECT_EQ(session_->frontmostAlert()->title(), "Sure?");
    press(sym);
    run(0.5);
    EXPECT_EQ(clicked, 0) << SDL_GetKeyName(sym);
    EXPECT_EQ(session_->frontmostAlert(), nullptr);
  }

  // No dialog: Escape presses the navigation bar's back button.
  session_->openScreen("UserRegistrationController");
  run(0.6);
  if (session_->frontmostAlert()) press(SDLK_RETURN);  // its note on the camera
  run(0.5);
  ASSERT_EQ(session_->navigationController()->viewControllers().size(), 2u);
  press(SDLK_ESCAPE);
  run(0.6);
  EXPECT_EQ(session_->navigationController()->viewControllers().size(), 1u);
}

TEST_F(DesktopHostTest, CtrlQQuitsAndTheMicrophoneIsSeen) {
  open();
  EXPECT_TRUE(session_->audioInput()->inputIsAvailable()) << "the disk driver's capture device";
  key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL);
  EXPECT_FALSE(host_->step(0));
  // SIGTERM or SIGINT closes an open window the same way.
  for (int signal : {SIGTERM, SIGINT}) {
    host_.reset();
    open();
    std::raise(signal);
    EXPECT_FALSE(host_->step(0)) << signal;
  }
}

TEST_F(DesktopHostTest, AnIdleScreenComposesNothingUntilItChanges) {
  open();
  // The engine's frames run from its first scene on; one that moves nothing is no change.
  Director::sharedDirector().runWithScene(std::make_shared<Scene>());
  run(0.2);  // the window's first events, which come late on a busy machine
  // The status bar's clock turning to a new minute composes a frame: that half second is tried again.
  const auto minute = [] { return std::time(nullptr) / 60; };
  long before = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto started = minute();
    before = host_->framesComposed();
    run(0.5);
    if (minute() == started) break;
  }
  EXPECT_EQ(host_->framesComposed(), before);
  click(50, 50);
  EXPECT_GT(host_->framesComposed(), before);
}
}  // namespace

// Only what each frame drew is uploaded to the window's texture once it holds the frame before: what
// the window shows after the disclaimer goes and a label changes a few times is the screen drawn whole.
TEST_F(DesktopHostTest, TheWindowShowsEveryFrameWholeThoughOnlyWhatChangedIsUploaded) {
  open("KvorraAppDelegate");
  const auto shownIsDrawnWhole = [&]() -> ::testing::AssertionResult {
    FrameBuffer whole;
    session_->window().composeInto(whole);
    SDL_Renderer* renderer = SDL_GetRenderer(host_->window());
    std::vector<Uint32> shown(320 * 480);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 320 * 4) != 0) {
      return ::testing::AssertionFailure() << SDL_GetError();
    }
    for (Uint32& pixel : shown) pixel |= 0xff000000u;  // the window's alpha is not the screen's
    const long differing = GoldenImage::differingPixels(reinterpret_cast<const unsigned char*>(shown.data()), 320 * 4,
                                                        whole.data(), whole.stride(), 320, 480, 2);
    if (differing) return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
  };
  run(0.2);
  EXPECT_TRUE(shownIsDrawnWhole());
  const long before = host_->framesComposed();
  session_->tapAlertButton("START");
  run(0.5);
  auto label = std::make_shared<UILabel>();
  label->setFrame(CGRectMake(20, 300, 280, 40));
  session_->window().addSubview(label);
  for (const char* text : {"one", "two", "three", "four"}) {
    RunLoop::main().post([label, text] { label->setText(text); });
    run(0.05);
  }
  EXPECT_GE(host_->framesComposed(), before + 4);  // each text its own frame
  EXPECT_TRUE(shownIsDrawnWhole());
}
