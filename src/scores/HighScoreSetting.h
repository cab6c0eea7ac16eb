// The score submission screen: shows the combined score since launch, asks for a player name and on
// its one button stores the score in the local top ten and posts it to the score service, then says
// what was stored and hands over to the leaderboard over the menu. Opened by the menu's `setting`.
#pragma once
#include <memory>
#include "ui/UIAlertViewDelegate.h"
#include "ui/UITextFieldDelegate.h"
#include "ui/UIViewController.h"

class MyView;
class UIActivityIndicatorView;
class UIButton;
class UIImageView;
class UILabel;
class UITextField;

class HighScoreSetting : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<HighScoreSetting> init();
  const char* className() const override { return "HighScoreSetting"; }

  void setMy(std::shared_ptr<MyView> menu) { my_ = std::move(menu); }
  const std::shared_ptr<MyView>& my() const { return my_; }

  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;
  void callSubmit();
  void storeScore();
  bool textFieldShouldReturn(UITextField& textField) override;

 private:
  HighScoreSetting() = default;

  std::shared_ptr<UIImageView> bg;
  std::shared_ptr<UILabel> nameLabel;
  std::shared_ptr<UILabel> enterNameLabel;
  std::shared_ptr<UITextField> playerName;
  std::shared_ptr<MyView> my_;
  std::weak_ptr<UIButton> storeScore_;  // held by the view
  std::weak_ptr<UIActivityIndicatorView> activityIndicator;
  bool submitting_ = false;  // from the button's tap until its dialog is dismissed
};
