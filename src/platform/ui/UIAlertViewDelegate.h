// What an alert tells its delegate when one of its buttons is touched: first the click, then the
// dismissal. Both are optional.
#pragma once

class UIAlertView;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) {}
  virtual void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, int buttonIndex) {}
};
