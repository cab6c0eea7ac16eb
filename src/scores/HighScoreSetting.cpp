#include "scores/HighScoreSetting.h"
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "app/StretchableImage.h"
#include "foundation/ClassRegistry.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "scores/HighScores.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UITextField.h"

namespace {
constexpr double kSubmitDelay = 0.5;

// Opened by name from the hosts, as the menu's `setting` would open it.
const ClassRegistry<UIViewController>::Entry registration("HighScoreSetting", [] {
  auto screen = HighScoreSetting::init();
  auto delegate = std::dynamic_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate());
  screen->setMy(delegate ? delegate->contentView() : nullptr);
  return screen;
});

std::shared_ptr<UILabel> whiteLabel(const char* font, float size) {
  auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 300, 50));
  label->setFont(UIFont::fontWithName(font, size));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(UITextAlignment::Center);
  return label;
}
}  // namespace

std::shared_ptr<HighScoreSetting> HighScoreSetting::init() {
  std::shared_ptr<HighScoreSetting> screen(new HighScoreSetting());
  screen->setTitle("High Score Setting");
  auto root = screen->view();

  screen->bg = std::make_shared<UIImageView>(UIImage::imageNamed("HighScore_bg.png"));
  screen->bg->setCenter(CGPointMake(160, 240));
  root->addSubview(screen->bg);

  screen->nameLabel = whiteLabel("Arial", 20);
  screen->nameLabel->setCenter(CGPointMake(160, 50));
  screen->nameLabel->setText(stringWithFormat("Your current score is: %d", static_cast<int>(combinedScore)));
  root->addSubview(screen->nameLabel);

  screen->enterNameLabel = whiteLabel("Arial", 15);
  screen->enterNameLabel->setCenter(CGPointMake(160, 90));
  screen->enterNameLabel->setNumberOfLines(5);
  screen->enterNameLabel->setText("Enter your name to post your score on the leaderboards");
  root->addSubview(screen->enterNameLabel);

  auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 30));
  field->setCenter(CGPointMake(160, 130));
  field->setBorderStyle(UITextBorderStyle::RoundedRect);
  field->setTextColor(UIColor::blackColor());
  field->setFont(UIFont::systemFontOfSize(16));
  field->setDelegate(sharedAs<UITextFieldDelegate>(screen.get()));
  field->setAutocorrectionType(UITextAutocorrectionType::No);
  field->setReturnKeyType(UIReturnKeyType::Done);
  field->setBackgroundColor(UIColor::clearColor());
  field->setKeyboardType(UIKeyboardType::Default);
  field->setClipsToBounds(true);
  const auto stored = NSUserDefaults::standardUserDefaults().stringForKey("PLAYER_NAME");
  field->setText(stored.value_or(""));
  name = stored;
  screen->playerName = field;
  root->addSubview(field);

  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(30, 170, 250, 35));
  button->titleLabel()->setFont(UIFont::fontWithName("Arial", 15));
  button->setBackgroundImage(stretchableImageNamed("brightblue.png"), UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed("brightbluedown.png"), UIControlState::Highlighted);
  button->setTitle("Submit Score and Reset My Score", UIControlState::Normal);
  button->addTarget(screen, &HighScoreSetting::storeScore, UIControlEvents::TouchUpInside);
  screen->storeScore_ = button;
  root->addSubview(button);

  isLocalStored = false;

  auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
  spinner->setFrame(CGRectMake(0, 0, 40, 40));
  spinner->setCenter(CGPointMake(160, 150));
  screen->activityIndicator = spinner;
  root->addSubview(spinner);
  return screen;
}

// The field can take the keyboard only once it is in the window.
void HighScoreSetting::viewDidAppear(bool) { playerName->becomeFirstResponder(); }

void HighScoreSetting::storeScore() {
  // One submission at a time: a second tap before its dialog is dismissed would post and store twice
  // and lay a second leaderboard over the menu.
  if (submitting_) return;
  submitting_ = true;
  if (auto spinner = activityIndicator.lock()) spinner->startAnimating();
  RunLoop::main().schedule(kSubmitDelay, [screen = sharedAs<HighScoreSetting>(this)] { screen->callSubmit(); });
}

void HighScoreSetting::callSubmit() {
  const std::string player = playerName->text().empty() ? "Player" : playerName->text();
  name = player;
  auto& defaults = NSUserDefaults::standardUserDefaults();
  defaults.setObjectForKey(player, "PLAYER_NAME");
  if (!isLocalStored && my_) my_->saveHighScore();
  const bool posted = HighScores::setRemoteHighScores();
  if (auto spinner = activityIndicator.lock()) spinner->stopAnimating();
  if (posted && isLocalStored) {
    defaults.setIntegerForKey(combinedScore, "PLAYER_SCORE");
    UIAlertView::initWithTitle("", "Local and Online score submitted !", sharedAs<UIAlertViewDelegate>(this), "OK")->show();
    if (auto button = storeScore_.lock()) button->setEnabled(false);
    isLocalStored = false;
  } else {
    UIAlertView::initWithTitle("Network connection not available.Only local score submitted.", "", sharedAs<UIAlertViewDelegate>(this),
                               "", {"Ok"})
        ->show();
    isLocalStored = true;
  }
}

void HighScoreSetting::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  submitting_ = false;
  isLocalStored = false;
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
  if (my_) my_->viewHighScore();
}

bool HighScoreSetting::textFieldShouldReturn(UITextField& textField) {
  textField.resignFirstResponder();
  return false;
}

void HighScoreSetting::viewWillDisappear(bool) {
  if (auto button = storeScore_.lock()) button->setEnabled(true);
  isLocalStored = true;
}
