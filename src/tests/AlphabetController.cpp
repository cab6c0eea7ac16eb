#include "tests/AlphabetController.h"
#include "app/StretchableImage.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "foundation/Log.h"
#include "foundation/NSTimer.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UITextField.h"
#include "ui/UITextView.h"
#include "tests/BorrowedBanner.h"
#include "tests/FieldLabel.h"

namespace {
const std::vector<std::string> kEasyWords = {"beer", "shot", "dog",   "cat",   "nose",  "girl", "boy",  "step",
                                             "civic", "radar", "level", "rotor", "tips", "live", "star", "blue"};
const std::vector<std::string> kMediumWords = {"shots",   "drink",  "drunk", "vodka",  "yellow",     "missed",
                                               "rotator", "kayak",  "reviver", "racecar", "redder", "straw",
                                               "lived",   "wasted", "checkpoint", "smart", "friend"};
const std::vector<std::string> kHardWords = {
    "bourbon",     "whiskey",    "tequila",   "intoxicated", "stressed",  "nametag",         "deliver",
    "repaid",      "inebriated", "groggy",    "befuddled",   "breathalyzer", "acceptable",   "conscientiously",
    "accommodate", "daiquiri",   "drunkenness", "dumbbell",  "embarrass", "humorous",        "judgment",
    "millennium",  "minuscule",  "mischievous", "questionnaire", "ukelele"};
const char* const kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::vector<std::string> kPraises = {
    "Congratulations!",    "You're good!",        "That was excellent!", "That was good!",
    "You could be smart!", "That was nice!",      "WOW!",                "Fine Work!",
    "You're the best!",    "That was very good!", "You're smart!",       "You're a mastermind!",
    "You're a superstar!", "That was stunning!",  "That was marvellous!", "That was outstanding!"};
const std::vector<std::string> kTaunts = {"You\u2019re Drunk!", "Is that the best you can do?", "You\u2019re cut off!"};

const char* const kIntro =
    "How many words can you spell backwards without making a mistake?\n\nIn this test you will be presented with "
    "a series of words. Enter the letters on the keypad provided and then tap \"Done\". Spell all the words "
    "correctly to get to the ultimate challenge...\nentering the alphabet backwards!\n\nPress START to begin.";
const char* const kAlphabetInstruction = "Type the alphabet, A to Z, in reverse order.";
const char* const kTypedForwards = "How many time do I have to tell you?  Enter the word BACKWARDS!";
constexpr int kBarRange = 120;
constexpr float kLabelFontSize = 20;  // this screen's labels start in a larger bold font
constexpr std::size_t kReportedCharacters = 25;
constexpr std::size_t kLongestReportedWhole = 26;

// Byte offsets where the UTF-8 characters of `s` start.
std::vector<std::size_t> characterStarts(const std::string& s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  return starts;
}

std::size_t characterCount(const std::string& s) { return characterStarts(s).size(); }

void show(const std::shared_ptr<UIView>& view) {
  if (view) view->setAlpha(1);
}
void hide(const std::shared_ptr<UIView>& view) {
  if (view) view->setAlpha(0);
}

std::string scoreText(int value) { return stringWithFormat("%d", value); }
}  // namespace

std::shared_ptr<AlphabetController> AlphabetController::init() {
  std::shared_ptr<AlphabetController> controller(new AlphabetController());
  controller->setTitle("Alphabet Test");
  controller->count = 0;
  controller->testOver = true;
  controller->isStart = true;
  return controller;
}

std::shared_ptr<AlphabetController> AlphabetController::self() {
  return sharedAs<AlphabetController>(this);
}

std::string AlphabetController::reverseString(const std::string& text) {
  const auto starts = characterStarts(text);
  std::string reversed;
  reversed.reserve(text.size());
  for (std::size_t i = starts.size(); i-- > 0;) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    reversed.append(text, starts[i], end - starts[i]);
  }
  return reversed;
}

std::shared_ptr<UILabel> AlphabetController::addHiddenLabel(const CGRect& frame, const UIColor& color, float fontSize,
                                                            const char* text) {
  auto label = fieldLabelWithFrame(frame, " ", color, kLabelFontSize);
  label->setFont(UIFont::fontWithName("Arial", fontSize));
  label->setText(text);
  hide(label);
  aview->addSubview(label);
  return label;
}

std::shared_ptr<UITextView> AlphabetController::makeTextView(const CGRect& frame, const UIColor& color,
                                                            float fontSize) {
  auto text = std::make_shared<UITextView>(frame);
  text->setTextColor(color);
  text->setFont(UIFont::fontWithName("Arial", fontSize));
  text->setEditable(false);
  text->setDelegate(this);
  return text;
}

std::shared_ptr<UIButton> AlphabetController::makeButton(const CGRect& frame, const char* normal,
                                                        const char* highlighted,
                                                        void (AlphabetController::*action)()) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle("", UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed(normal), UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed(highlighted), UIControlState::Highlighted);
  button->addTarget(self(), action, UIControlEvents::TouchUpInside);
  return button;
}

void AlphabetController::loadView() {
  if (aview) {
    setView(aview);
    return;
  }
  aview = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  aview->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(aview);

  bg = std::make_shared<UIImageView>(UIImage::imageNamed("black-board.png"));
  bg->setCenter(CGPointMake(160, 250));
  aview->addSubview(bg);
  imageScoreBar = std::make_shared<UIImageView>(UIImage::imageNamed("score_bar.png"));
  imageScoreBar->setCenter(CGPointMake(160, 80));
  hide(imageScoreBar);
  aview->addSubview(imageScoreBar);

  timerbar = std::make_shared<UISlider>(CGRectMake(0, 50, 200, 400));
  timerbar->setCenter(CGPointMake(140, 160));
  timerbar->setMinimumTrackImage(stretchableImageNamed("timebar_on.png", 10), UIControlState::Normal);
  timerbar->setMaximumTrackImage(stretchableImageNamed("timebar.png", 10), UIControlState::Normal);
  timerbar->setBackgroundColor(UIColor::clearColor());
  timerbar->setMinimumValue(0);
  timerbar->setMaximumValue(kBarRange);
  timerbar->setContinuous(true);
  timerbar->setUserInteractionEnabled(false);
  timerbar->setTag(1);
  timerbar->setValue(0);
  hide(timerbar);

  score = addHiddenLabel(CGRectMake(80, 65, 100, 30), UIColor::yellowColor(), 18, "00");
  score1 = addHiddenLabel(CGRectMake(20, 65, 100, 30), UIColor::whiteColor(), 18, "Score:");

  UIAlertView::initWithTitle("", kIntro, sharedAs<UIAlertViewDelegate>(this), "START")->show();

  resultsTextView = makeTextView(CGRectMake(10, 270, 300, 120), UIColor::whiteColor(), 35);
  resultsTextView->setTextAlignment(UITextAlignment::Center);
  resultsTextView->setBackgroundColor(UIColor::clearColor());
  resultsTextView->setText(" ");
  aview->addSubview(resultsTextView);
  failureView = makeTextView(CGRectMake(10, 115, 300, 165), UIColor::yellowColor(), 22);
  failureView->setTextAlignment(UITextAlignment::Center);
  failureView->setBackgroundColor(UIColor::blackColor());
  failureView->setText(" ");
  hide(failureView);
  wordComplete = makeTextView(CGRectMake(115, 60, 300, 130), UIColor::whiteColor(), 18);
  wordComplete->setBackgroundColor(UIColor::clearColor());
  wordComplete->setText("Words Completed: ");
  hide(wordComplete);
  aview->addSubview(wordComplete);
  wordCountLabel = addHiddenLabel(CGRectMake(280, 65, 100, 30), UIColor::yellowColor(), 18, "0");
  beatScoreText = addHiddenLabel(CGRectMake(10, 300, 300, 300), UIColor::redColor(), 15, "Current game score to beat:");
  beatScore = addHiddenLabel(CGRectMake(200, 435, 100, 30), UIColor::redColor(), 15, "00");

  oldScore = 0;
  loadSetting();
}

void AlphabetController::viewWillAppear(bool) { borrowBanner(myView_, *view(), CGPointMake(0, 0)); }

void AlphabetController::viewWillDisappear(bool) {
  // A game left unfinished counts as an attempt.
  applyRunningMaximum(alphabetScore, oldScore, highScore);
  if (myView_) myView_->setMyTitle();
}

void AlphabetController::loadSetting() {
  easyList = kEasyWords;
  mediumList = kMediumWords;
  hardList = kHardWords;
  alphabet = {kAlphabet};
  correctList = kPraises;
  incorrectList = kTaunts;
  wordCount = 0;
  easyCount = 3, mediumCount = 4, hardCount = 5;
  easyTimer = 15, mediumTimer = 20, hardTimer = 25, alphabetTimer = 30;
  WordDisplayCounter = 2.0f;
  var = easyTimer;
  setLevel(0);
  hide(wordCountLabel);
  hide(wordComplete);
  if (playstart) {
    dummyStart();
  } else {
    initscreen();
  }
}

void AlphabetController::initscreen() {
  timerLabel = addHiddenLabel(CGRectMake(250, 195, 100, 30), UIColor::redColor(), 20, " ");
  if (wordCount == 0) {
    startButton = makeButton(CGRectMake(75, 290, 170, 55), "but_on_start.png", "start_off.png", &AlphabetController::start);
    aview->addSubview(startButton);
    hide(startButton);
  } else {
    restartButton = makeButton(CGRectMake(75, 365, 170, 55), "but_on_nextword.png", "next_word_off_alphabet.png",
                               &AlphabetController::restart);
    aview->addSubview(restartButton);
  }
}

void AlphabetController::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  // The intro dialog starts the game; the win dialog only closes.
  if (!isStart) return;
  hide(startButton);
  dummyStart();
  isStart = false;
}

void AlphabetController::start() { dummyStart(); }

int AlphabetController::currentLevel() const {
  if (easyFlag) return 0;
  if (mediumFlag) return 1;
  if (hardFlag) return 2;
  if (alphabetFlag) return 3;
  return -1;
}

void AlphabetController::setLevel(int level) {
  easyFlag = level == 0;
  mediumFlag = level == 1;
  hardFlag = level == 2;
  alphabetFlag = level == 3;
}

std::vector<std::string>& AlphabetController::listOf(int level) {
  switch (level) {
    case 0: return easyList;
    case 1: return mediumList;
    case 2: return hardList;
    default: return alphabet;
  }
}

int AlphabetController::secondsOf(int level) const {
  switch (level) {
    case 0: return easyTimer;
    case 1: return mediumTimer;
    case 2: return hardTimer;
    default: return alphabetTimer;
  }
}

void AlphabetController::nextWord(int level) {
  auto& list = listOf(level);
  if (list.empty()) return;
  wordCount += 1;
  type = static_cast<int>(arc4random() % list.size());
  WordDisplay();
  count = secondsOf(level);
  timerLabel->setText(stringWithFormat("00:%d", count));
}

void AlphabetController::dummyStart() {
  show(timerLabel);
  show(imageScoreBar);
  timerbar->setValue(0);
  nextWord(0);
  show(score);
  show(score1);
  testOver = false;
  hide(startButton);
  hide(resultsTextView);
  show(wordCountLabel);
  show(wordComplete);
}

void AlphabetController::restart() {
  timerbar->setValue(0);
  const int level = currentLevel();
  if (level >= 0) {
    if (level > 0) var = secondsOf(level);
    nextWord(level);
  }
  testOver = false;
  hide(restartButton);
  hide(resultsTextView);
}

void AlphabetController::WordDisplay() {
  hide(timerLabel);
  timerbar->removeFromSuperview();
  const CGFloat width = aview->bounds().size.width;
  displayTextView = makeTextView(CGRectMake(width / 2 - 120, 210, 250, 65), UIColor::yellowColor(), 45);
  displayTextView->setTextAlignment(UITextAlignment::Center);
  displayTextView->setBackgroundColor(UIColor::blackColor());
  const int level = currentLevel();
  const std::string& entry = listOf(level)[static_cast<std::size_t>(type)];
  displayTextView->setText(level == 3 ? kAlphabetInstruction : entry);
  show(displayTextView);
  const std::size_t length = characterCount(entry);
  displayTextView->setFont(UIFont::fontWithName("Arial", length > 25 ? 20 : length > 10 ? 30 : 45));
  aview->addSubview(displayTextView);
  // The run loop keeps the screen alive until the call has run, even after it has been left.
  RunLoop::main().schedule(WordDisplayCounter, [controller = self()] { controller->setDisplayAlpha(); });
}

void AlphabetController::setDisplayAlpha() {
  show(timerbar);
  show(timerLabel);
  aview->addSubview(timerbar);
  timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [controller = self()](NSTimer&) { controller->tact(); });
  NSLog(" stop animation");
  hide(displayTextView);
  textField1 = std::make_shared<UITextField>(CGRectMake(6, 130, aview->bounds().size.width - 12, 40));
  textField1->setBorderStyle(UITextBorderStyle::RoundedRect);
  textField1->setTextColor(UIColor::blackColor());
  textField1->setFont(UIFont::systemFontOfSize(17));
  textField1->setReturnKeyType(UIReturnKeyType::Done);
  textField1->setAutocorrectionType(UITextAutocorrectionType::No);
  textField1->setKeyboardType(UIKeyboardType::ASCIICapable);
  textField1->setAutocapitalizationType(UITextAutocapitalizationType::None);
  textField1->setDelegate(sharedAs<UITextFieldDelegate>(this));
  aview->addSubview(textField1);
  textField1->becomeFirstResponder();
}

void AlphabetController::tact() {
  timerbar->setValue(timerbar->value() + static_cast<float>(kBarRange / var));
  count -= 1;
  timerLabel->setText((count <= 9 ? "00:0" : "00:") + std::to_string(count));
  if (count == 0) textFieldShouldReturn(*textField1);
}

bool AlphabetController::textFieldShouldBeginEditing(UITextField&) { return !testOver; }

bool AlphabetController::textFieldShouldReturn(UITextField&) {
  if (auto running = timer.lock()) running->invalidate();
  timerbar->setValue(0);
  timerbar->removeFromSuperview();
  textField1->resignFirstResponder();
  checkWord();
  return true;
}

void AlphabetController::checkWord() {
  hide(timerbar);
  const int level = currentLevel();
  if (level < 0) return;
  auto& list = listOf(level);
  currentWord = reverseString(list[static_cast<std::size_t>(type)]);
  displayTextView->setText(currentWord);
  show(displayTextView);
  if (currentWord != textField1->text()) return wrongWord();

  highScore += (level + 1) * 10;
  score->setText(scoreText(highScore));
  list.erase(list.begin() + type);
  if (level == 3) {
    alphabetFlag = false;
    return winStart();
  }
  resultscreen();
  const int levelEnd = level == 0 ? easyCount : level == 1 ? easyCount + mediumCount : easyCount + mediumCount + hardCount;
  if (wordCount >= levelEnd) setLevel(level + 1);
}

void AlphabetController::resultscreen() {
  hide(displayTextView);
  Log::write("\n U Done");
  count = 0;
  const std::size_t praise = arc4random() % correctList.size();
  resultsTextView->setText(correctList[praise]);
  show(resultsTextView);
  correctList.erase(correctList.begin() + static_cast<std::ptrdiff_t>(praise));
  aview->addSubview(resultsTextView);
  beatScore->setText(scoreText(oldScore));
  wordCountLabel->setText(scoreText(wordCount));
  show(wordCountLabel);
  show(wordComplete);
  hide(timerLabel);
  hide(textField1);
  initscreen();
}

void AlphabetController::wrongWord() {
  // Judged after the screen was left: the game ends unseen.
  if (!aview->superview()) return;
  applyRunningMaximum(alphabetScore, oldScore, highScore);
  beatScore->setText(scoreText(oldScore));
  score->setText(scoreText(highScore));
  const std::size_t taunt = arc4random() % incorrectList.size();

  std::string typed = textField1->text();
  if (characterCount(typed) > kLongestReportedWhole) typed.resize(characterStarts(typed)[kReportedCharacters]);
  if (typed.empty()) typed = "Nothing!";
  const std::string shownWord = reverseString(currentWord);

  resultsTextView->setText(incorrectList[taunt]);
  show(resultsTextView);
  aview->addSubview(resultsTextView);
  if (typed == shownWord) UIAlertView::initWithTitle("", kTypedForwards, nullptr, "Okay! Okay! I'll do it!")->show();
  failureView->setText(stringWithFormat("The word was:\n%s \nYou entered:\n%s \nThe correct answer was...\n%s",
                                        shownWord.c_str(), typed.c_str(), currentWord.c_str()));
  show(failureView);
  aview->addSubview(failureView);
  incorrectList.erase(incorrectList.begin() + static_cast<std::ptrdiff_t>(taunt));
  score->setText(scoreText(highScore));
  playagainButton = makeButton(CGRectMake(75, 360, 170, 55), "but_on_tryagain.png", "but_off_tryagain.png",
                               &AlphabetController::playAgain);
  aview->addSubview(playagainButton);
  hide(timerLabel);
  hide(textField1);
}

void AlphabetController::winStart() {
  hide(displayTextView);
  score->setText(scoreText(highScore));
  applyRunningMaximum(alphabetScore, oldScore, highScore);
  const std::string message = stringWithFormat(
      "Wow! That was awesome! You win!\n\nYour score for this attempt is %d.\nYour best score overall for this "
      "session is %d.",
      highScore, alphabetScore.get());
  UIAlertView::initWithTitle("", message, sharedAs<UIAlertViewDelegate>(this), "OK")->show();
  beatScore->setText(scoreText(oldScore));
  highScore = 0;
  resultsTextView->setText("You Win!");
  show(resultsTextView);
  show(wordCountLabel);
  show(wordComplete);
  hide(timerLabel);
  aview->addSubview(resultsTextView);
  textField1->removeFromSuperview();
  playagainButton = makeButton(CGRectMake(65, 360, 170, 55), "TRY-OFF.png", "TRY-ON.png", &AlphabetController::playAgain);
  playagainButton->setCenter(CGPointMake(160, 360));
  aview->addSubview(playagainButton);
}

void AlphabetController::playAgain() {
  playstart = true;
  hide(displayTextView);
  highScore = 0;
  score->setText(scoreText(highScore));
  wordCount = 0;
  wordCountLabel->setText(scoreText(wordCount));
  loadSetting();
  playagainButton->removeFromSuperview();
  failureView->removeFromSuperview();
  resultsTextView->setText("");
}
