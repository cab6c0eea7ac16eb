#include <gtest/gtest.h>
#include "RecordingCanvas.h"
#include "ui/UIAlertView.h"
#include "ui/UIKeyboard.h"
#include "ui/UITextField.h"
#include "ui/UIWindow.h"

namespace {
struct Delegate : UITextFieldDelegate {
  bool allowEditing = true;
  int returns = 0;
  bool textFieldShouldBeginEditing(UITextField&) override { return allowEditing; }
  bool textFieldShouldReturn(UITextField&) override {
    ++returns;
    return true;
  }
};

// A window with one field in it, as a screen would have it.
struct Screen {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRectMake(6, 130, 308, 40));
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
  Screen() {
    field->setDelegate(delegate);
    field->setAutocapitalizationType(UITextAutocapitalizationType::None);
    window->addSubview(field);
  }
  void tap(CGPoint p) {
    window->sendTouch(UITouchPhase::Began, p, 0);
    window->sendTouch(UITouchPhase::Ended, p, 0);
  }
};

// Key centres in window coordinates (the keyboard's top is at 480 - 216 = 264).
constexpr CGPoint kQ{16, 291}, kW{48, 291}, kOne{16, 291}, kShift{21, 399}, kBackspace{299, 399}, kPage{41, 453},
    kSpace{160, 453}, kReturn{279, 453};
}  // namespace

TEST(UITextField, TakesTheKeyboardOnlyInAWindowAndWhenItsDelegateAgrees) {
  Screen screen;
  auto loose = std::make_shared<UITextField>(CGRectMake(0, 0, 100, 30));
  EXPECT_FALSE(loose->becomeFirstResponder());

  screen.delegate->allowEditing = false;
  EXPECT_FALSE(screen.field->becomeFirstResponder());
  EXPECT_FALSE(UIKeyboard::shown());

  screen.delegate->allowEditing = true;
  EXPECT_TRUE(screen.field->becomeFirstResponder());
  auto keyboard = UIKeyboard::shown();
  ASSERT_TRUE(keyboard);
  EXPECT_EQ(keyboard->frame(), CGRectMake(0, 264, 320, 216));
  EXPECT_EQ(keyboard->superview(), screen.window);

  // Another field takes the keyboard over; resigning gives it back.
  auto other = std::make_shared<UITextField>(CGRectMake(6, 30, 308, 40));
  screen.window->addSubview(other);
  EXPECT_TRUE(other->becomeFirstResponder());
  EXPECT_FALSE(screen.field->isFirstResponder());
  EXPECT_FALSE(screen.field->resignFirstResponder());
  EXPECT_TRUE(other->resignFirstResponder());
  EXPECT_FALSE(UIKeyboard::shown());
  EXPECT_FALSE(screen.window->sendText("x"));

  // A touch on a field gives it the keyboard.
  screen.tap(CGPointMake(100, 150));
  EXPECT_TRUE(screen.field->isFirstResponder());
}

TEST(UITextField, TheKeyboardsKeysTypeIntoTheField) {
  Screen screen;
  screen.field->setReturnKeyType(UIReturnKeyType::Done);
  ASSERT_TRUE(screen.field->becomeFirstResponder());
  const struct {
    CGPoint key;
    const char* text;
  } taps[] = {{kQ, "q"},         {kShift, "q"},  {kW, "qW"},  {kW, "qWw"},     {kBackspace, "qW"},
              {kPage, "qW"},     {kOne, "qW1"},  {kPage, "qW1"}, {kSpace, "qW1 "}, {kQ, "qW1 q"}};
  for (const auto& t : taps) {
    screen.tap(t.key);
    EXPECT_EQ(screen.field->text(), t.text);
  }
  screen.tap(kReturn);
  EXPECT_EQ(screen.delegate->returns, 1);
  // Return only tells the delegate: the field keeps the keyboard.
  EXPECT_TRUE(screen.field->isFirstResponder());
}

TEST(UITextField, SentenceCapitalsStartAnEmptyFieldShifted) {
  Screen screen;
  screen.field->setAutocapitalizationType(UITextAutocapitalizationType::Sentences);
  ASSERT_TRUE(screen.field->becomeFirstResponder());
  EXPECT_TRUE(UIKeyboard::shown()->isShifted());
  screen.tap(kQ);
  screen.tap(kQ);
  EXPECT_EQ(screen.field->text(), "Qq");
  EXPECT_FALSE(UIKeyboard::shown()->isShifted());
}

TEST(UITextField, HostTypingGoesToTheFieldWhileItIsOnScreen) {
  Screen screen;
  ASSERT_TRUE(screen.field->becomeFirstResponder());
  EXPECT_TRUE(screen.window->sendText("na\xC3\xAFve"));
  EXPECT_TRUE(screen.window->sendKey(UIKey::Backspace));
  EXPECT_TRUE(screen.window->sendKey(UIKey::Backspace));
  EXPECT_EQ(screen.field->text(), "na\xC3\xAF");
  EXPECT_TRUE(screen.window->sendKey(UIKey::Backspace));
  EXPECT_EQ(screen.field->text(), "na");
  EXPECT_TRUE(screen.window->sendKey(UIKey::Return));
  EXPECT_EQ(screen.delegate->returns, 1);

  // A field whose screen has left the window loses the keyboard with it.
  auto keyboard = UIKeyboard::shown();
  ASSERT_TRUE(keyboard);
  screen.field->removeFromSuperview();
  EXPECT_FALSE(UIKeyboard::shown());
  EXPECT_FALSE(keyboard->superview()) << "the window holds no keyboard";
  EXPECT_FALSE(screen.window->sendText("x"));
  EXPECT_FALSE(screen.window->sendKey(UIKey::Return));
  EXPECT_EQ(screen.field->text(), "na");
  EXPECT_FALSE(screen.field->isFirstResponder());
}

TEST(UITextField, ADialogInFrontTakesTheKeysAndTypingGoesNowhereBehindIt) {
  Screen screen;
  screen.window->makeKeyAndVisible();
  ASSERT_TRUE(screen.field->becomeFirstResponder());
  struct Told : UIAlertViewDelegate {
    std::vector<int> clicked;
    void alertViewClickedButtonAtIndex(UIAlertView&, int index) override { clicked.push_back(index); }
  };
  auto told = std::make_shared<Told>();
  std::make_shared<UIAlertView>("Sure?", "", told, "No", std::vector<std::string>{"Yes"})->show();
  EXPECT_FALSE(screen.window->sendText("x"));
  EXPECT_FALSE(screen.window->sendKey(UIKey::Backspace));
  EXPECT_TRUE(screen.window->sendKey(UIKey::Return));  // several buttons: the cancel one
  EXPECT_EQ(told->clicked, std::vector<int>{0});
  // Gone, the field has the keys again; it takes no Escape, nor does anything above it here.
  EXPECT_TRUE(screen.window->sendText("x"));
  EXPECT_TRUE(screen.window->sendKey(UIKey::Return));
  EXPECT_FALSE(screen.window->sendKey(UIKey::Escape));
  EXPECT_EQ(screen.field->text(), "x");
  EXPECT_EQ(screen.delegate->returns, 1);
}

TEST(UITextField, TextWiderThanTheFieldShowsItsEnd) {
  const struct {
    std::string text;
    CGFloat x;
  } cases[] = {{"abc", 8}, {std::string(40, 'x'), 100 - 8 - 400}};  // the text sits 8 points inside the edges
  for (const auto& c : cases) {
    UITextField field(CGRectMake(0, 0, 100, 30));
    field.setText(c.text);
    RecordingCanvas canvas;
    field.drawRect(canvas, field.bounds());
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].rect.origin.x, c.x) << c.text;
  }
}
