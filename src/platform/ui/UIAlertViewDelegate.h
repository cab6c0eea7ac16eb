// What an alert tells its delegate: that it is on screen (once its fade-in is over), and when one of
// its buttons is touched, first the click, then the dismissal. All are optional.
#pragma once

class UIAlertView;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void didPresentAlertView(UIAlertView& alertView) {}
  virtual void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) {}
  virtual void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, int buttonIndex) {}
};
