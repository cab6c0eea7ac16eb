#include <gtest/gtest.h>
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"
#include "ui/UIWindow.h"

namespace {
struct RecordingDelegate : UIAlertViewDelegate {
  std::vector<std::string>* calls;
  explicit RecordingDelegate(std::vector<std::string>* log) : calls(log) {}
  void alertViewClickedButtonAtIndex(UIAlertView& alert, int index) override {
    calls->push_back("clicked " + std::to_string(index) + " " + alert.message());
    if (then) then();
  }
  void alertViewDidDismissWithButtonIndex(UIAlertView& alert, int index) override {
    calls->push_back("dismissed " + std::to_string(index) + " " + alert.message());
  }
  std::function<void()> then;  // run after a click, as screens show their next dialog
};

class UIAlertViewTest : public ::testing::Test {
 protected:
  void SetUp() override { window->makeKeyAndVisible(); }

  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::vector<std::string> calls;
};

const char* const kDisclaimer =
    "This Kvorra application is for entertainment purposes only.\nPassing or failing these tests in no way "
    "indicates your legal blood alcohol content or your ability to operate a motorized vehicle.\nTo be safe, if "
    "you drink, don't drive.\nNow that that's clear, have fun!\n\nPress START to begin";

std::vector<std::shared_ptr<UIButton>> buttonsOf(const UIAlertView& alert) {
  std::vector<std::shared_ptr<UIButton>> buttons;
  for (const auto& view : alert.subviews()) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
  }
  return buttons;
}
}  // namespace

TEST_F(UIAlertViewTest, ShownDialogOutlivesItsCallerAndDelegateThenClicksDismissesAndLetsGo) {
  std::weak_ptr<UIAlertView> weakAlert;
  std::weak_ptr<RecordingDelegate> weakDelegate;
  {
    auto delegate = std::make_shared<RecordingDelegate>(&calls);
    auto alert = UIAlertView::initWithTitle("", kDisclaimer, delegate, "START");
    alert->show();
    weakAlert = alert;
    weakDelegate = delegate;
  }
  ASSERT_FALSE(weakAlert.expired());
  ASSERT_FALSE(weakDelegate.expired());
  ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
  auto alert = weakAlert.lock();
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"START"});
  EXPECT_TRUE(alert->isDescendantOfView(window.get()));
  EXPECT_FALSE(alert->tapButtonWithTitle("OK"));
  ASSERT_TRUE(alert->tapButtonWithTitle("START"));
  alert.reset();

  EXPECT_EQ(calls, (std::vector<std::string>{std::string("clicked 0 ") + kDisclaimer,
                                             std::string("dismissed 0 ") + kDisclaimer}));
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
  EXPECT_TRUE(window->subviews().empty());
  EXPECT_TRUE(weakAlert.expired());
  EXPECT_TRUE(weakDelegate.expired());
}

TEST_F(UIAlertViewTest, CancelButtonIsIndexZeroAndTheOthersFollow) {
  auto delegate = std::make_shared<RecordingDelegate>(&calls);
  struct Case {
    std::string cancel;
    std::vector<std::string> others;
    std::string tap;
    std::string call;
  } cases[] = {
      {"Cancel", {"Yes", "No"}, "No", "clicked 2 m"},
      {"Cancel", {"Yes"}, "Cancel", "clicked 0 m"},
      {"", {"Yes", "No"}, "Yes", "clicked 0 m"},
  };
  for (const auto& c : cases) {
    calls.clear();
    auto alert = UIAlertView::initWithTitle("t", "m", delegate, c.cancel, c.others);
    alert->show();
    ASSERT_TRUE(alert->tapButtonWithTitle(c.tap)) << c.tap;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], c.call);
  }
}

TEST_F(UIAlertViewTest, TheLastShownIsInFrontAndTheOneBehindComesBackAfterIt) {
  auto delegate = std::make_shared<RecordingDelegate>(&calls);
  auto first = UIAlertView::initWithTitle("", "first", delegate, "OK");
  auto second = UIAlertView::initWithTitle("", "second", delegate, "OK");
  first->show();
  second->show();
  EXPECT_EQ(UIAlertView::visibleAlerts(), (std::vector<std::shared_ptr<UIAlertView>>{first, second}));
  EXPECT_EQ(window->hitTest({160, 240})->window(), window.get());
  EXPECT_TRUE(first->superview()->isHidden());
  EXPECT_FALSE(second->superview()->isHidden());
  EXPECT_EQ(window->subviews().back(), second->superview());

  second->tapButtonWithTitle("OK");
  EXPECT_EQ(UIAlertView::visibleAlerts(), std::vector<std::shared_ptr<UIAlertView>>{first});
  EXPECT_FALSE(first->superview()->isHidden());
  EXPECT_EQ(calls, (std::vector<std::string>{"clicked 0 second", "dismissed 0 second"}));
}

TEST_F(UIAlertViewTest, ADialogShownFromTheClickStaysUpAfterTheFirstIsGone) {
  auto delegate = std::make_shared<RecordingDelegate>(&calls);
  delegate->then = [&] {
    delegate->then = nullptr;
    UIAlertView::initWithTitle("", "result", delegate, "OK")->show();
  };
  UIAlertView::initWithTitle("", "intro", delegate, "START")->show();
  UIAlertView::visibleAlerts().back()->tapButtonWithTitle("START");
  ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
  auto result = UIAlertView::visibleAlerts().back();
  EXPECT_EQ(result->message(), "result");
  EXPECT_FALSE(result->superview()->isHidden());
  EXPECT_EQ(calls, (std::vector<std::string>{"clicked 0 intro", "dismissed 0 intro"}));
}

TEST_F(UIAlertViewTest, BackdropTakesEveryTouchAndAFingerOnTheButtonAnswers) {
  auto delegate = std::make_shared<RecordingDelegate>(&calls);
  auto below = UIButton::buttonWithType(UIButtonType::Custom);
  below->setFrame(CGRectMake(0, 0, 320, 480));
  window->addSubview(below);
  auto alert = UIAlertView::initWithTitle("Network Connection Not Available", kDisclaimer, delegate, "OK");
  alert->show();

  const CGRect panel = alert->frame();
  EXPECT_EQ(panel.size.width, 284);
  EXPECT_FLOAT_EQ(panel.midX(), 160);
  EXPECT_FLOAT_EQ(panel.midY(), 240);
  EXPECT_GT(panel.size.height, 200);  // the long message makes the panel grow
  EXPECT_LE(panel.size.height, 460);
  EXPECT_NE(window->hitTest({5, 5}), below);  // the dimmed backdrop is over everything

  auto buttons = buttonsOf(*alert);
  ASSERT_EQ(buttons.size(), 1u);
  const CGRect b = buttons[0]->frame();
  EXPECT_LE(b.maxY(), panel.size.height);
  EXPECT_GT(b.size.width, 250);  // one button takes the whole width
  const CGPoint centre = buttons[0]->convertPointToWindow({b.size.width / 2, b.size.height / 2});
  EXPECT_EQ(window->hitTest(centre), buttons[0]);
  UITouch finger;
  finger.windowLocation = centre;
  buttons[0]->touchesBegan({&finger}, nullptr);
  buttons[0]->touchesEnded({&finger}, nullptr);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(UIAlertViewTest, TwoButtonsSitSideBySide) {
  auto alert = UIAlertView::initWithTitle("Title", "", nullptr, "No", {"Yes"});
  alert->show();
  auto buttons = buttonsOf(*alert);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->frame().minY(), buttons[1]->frame().minY());
  EXPECT_LT(buttons[0]->frame().maxX(), buttons[1]->frame().minX());
  EXPECT_EQ(buttons[0]->describedText(), "No");
  alert->dismissWithClickedButtonIndex(0, false);  // no delegate: nothing to tell
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}
