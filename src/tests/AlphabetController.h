// The alphabet test: a word shows for two seconds, then the player types it backwards against the
// clock, through three easy, four medium and five hard words and finally the alphabet from z to a.
// A right answer shows a praise and Next word, a wrong one ends the game with a report and Try
// again, the right alphabet wins. The best score follows the running-maximum rule.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "graphics/Geometry.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UITextFieldDelegate.h"
#include "ui/UITextViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;
class NSTimer;
class UIButton;
class UIImageView;
class UILabel;
class UISlider;
class UITextField;
class UITextView;
struct UIColor;

class AlphabetController : public UIViewController,
                           public UITextFieldDelegate,
                           public UITextViewDelegate,
                           public UIAlertViewDelegate {
 public:
  static std::shared_ptr<AlphabetController> init();
  const char* className() const override { return "AlphabetController"; }

  const std::shared_ptr<MyView>& myView() const { return myView_; }
  void setMyView(std::shared_ptr<MyView> myView) { myView_ = std::move(myView); }

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;
  bool textFieldShouldBeginEditing(UITextField& textField) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void tact();
  void restart();
  void start();
  void resultscreen();
  void wrongWord();
  void winStart();
  void playAgain();

  // The same characters in reverse order.
  static std::string reverseString(const std::string& text);

 private:
  AlphabetController() = default;
  std::shared_ptr<AlphabetController> self();
  // A label in "Arial" of `fontSize`, added to the root view hidden.
  std::shared_ptr<UILabel> addHiddenLabel(const CGRect& frame, const UIColor& color, float fontSize, const char* text);
  std::shared_ptr<UITextView> makeTextView(const CGRect& frame, const UIColor& color, float fontSize);
  std::shared_ptr<UIButton> makeButton(const CGRect& frame, const char* normal, const char* highlighted,
                                       void (AlphabetController::*action)());

  void loadSetting();
  void initscreen();
  void dummyStart();
  void WordDisplay();
  void setDisplayAlpha();
  void checkWord();

  // The level whose flag is set (0 easy, 1 medium, 2 hard, 3 alphabet), or -1 after a win.
  int currentLevel() const;
  void setLevel(int level);
  std::vector<std::string>& listOf(int level);
  int secondsOf(int level) const;
  // Draws the turn's word from the level's list and shows it; the countdown starts from the level's seconds.
  void nextWord(int level);

  std::shared_ptr<UITextField> textField1;
  std::shared_ptr<UIImageView> bg;
  std::weak_ptr<NSTimer> timer;  // the run loop holds it
  int count = 0;
  int type = 0;
  int highScore = 0;
  int var = 0;
  int oldScore = 0;
  int easyTimer = 0, mediumTimer = 0, hardTimer = 0, alphabetTimer = 0;
  int easyCount = 0, mediumCount = 0, hardCount = 0;
  float WordDisplayCounter = 0;
  std::shared_ptr<UISlider> timerbar;
  std::shared_ptr<UILabel> timerLabel;
  std::shared_ptr<UILabel> score;
  std::shared_ptr<UILabel> score1;
  std::shared_ptr<UILabel> wordCountLabel;
  std::shared_ptr<UILabel> beatScoreText;
  std::shared_ptr<UILabel> beatScore;
  int wordCount = 0;
  std::vector<std::string> easyList, mediumList, hardList;
  std::vector<std::string> correctList;
  std::vector<std::string> incorrectList;
  std::vector<std::string> alphabet;
  std::shared_ptr<UITextView> resultsTextView;
  std::shared_ptr<UITextView> wordComplete;
  std::shared_ptr<UITextView> failureView;
  std::shared_ptr<UITextView> displayTextView;
  bool testOver = true;
  bool easyFlag = false, mediumFlag = false, hardFlag = false, alphabetFlag = false;
  bool playstart = false;
  std::shared_ptr<UIButton> startButton;
  std::shared_ptr<UIButton> restartButton;
  std::shared_ptr<UIButton> playagainButton;
  std::shared_ptr<UIImageView> imageScoreBar;
  std::string currentWord;
  std::shared_ptr<MyView> myView_;
  bool isStart = true;
  std::shared_ptr<UIView> aview;
};
