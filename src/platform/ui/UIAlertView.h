// A modal dialog with a title, a message and buttons, drawn over the key window on a dimmed
// backdrop that takes every touch. While shown it keeps itself and its delegate alive, so the
// caller may let go of it right after show(). The cancel button, when given, has index 0; the
// other buttons follow in order. Several shown at once stack: only the last shown is visible.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIView.h"

class UIAlertButton;
class UILabel;

class UIAlertView : public UIView {
 public:
  // An empty title or message is left out; an empty cancel title means no cancel button.
  UIAlertView(std::string title, std::string message, std::shared_ptr<UIAlertViewDelegate> delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
  static std::shared_ptr<UIAlertView> initWithTitle(std::string title, std::string message,
                                                    std::shared_ptr<UIAlertViewDelegate> delegate,
                                                    std::string cancelButtonTitle,
                                                    std::vector<std::string> otherButtonTitles = {});
  const char* className() const override { return "UIAlertView"; }

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // In index order.
  const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
  bool isVisible() const { return backdrop_ != nullptr; }

  void show();
  // Takes the dialog away and tells the delegate it was dismissed (without a click).
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
  // Touches the first button with this title, as a finger would; false when there is none.
  bool tapButtonWithTitle(const std::string& title);
  // The cancel button's index (0), or -1 when the dialog has none.
  int cancelButtonIndex() const { return hasCancelButton_ ? 0 : -1; }
  // Touches the button at `index` as a finger would; false when there is none or it is not shown.
  bool tapButtonAtIndex(int index);

  // The desktop's dialog keys: Return or Space touch its only button, or its cancel button when it
  // has several; Escape its cancel button. Other keys and typing go nowhere while it is in front.
  bool keyPressed(UIKey key) override;
  bool typeText(const std::string& text) override { return false; }

  // The dialogs being shown, the frontmost last.
  static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The panel depends on its bounds alone; the texts and buttons are subviews.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }

  static constexpr CGFloat kWidth = 284;

 private:
  struct Shown;
  class Backdrop;
  static std::vector<std::shared_ptr<UIAlertView>>& shown();
  void detach();  // off the screen: out of the backdrop, the backdrop out of the window
  void layoutIn(const CGRect& container);
  void buttonTouched(int buttonIndex);
  void remove();
  static void updateVisibility();

  std::string title_;
  std::string message_;
  std::vector<std::string> buttonTitles_;
  bool hasCancelButton_ = false;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  std::shared_ptr<UIAlertViewDelegate> shownDelegate_;  // held while the dialog is up
  std::shared_ptr<UIView> backdrop_;                    // the dimmed full-screen view, while shown
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  std::vector<std::shared_ptr<UIAlertButton>> buttons_;
  bool laidOut_ = false;
};
