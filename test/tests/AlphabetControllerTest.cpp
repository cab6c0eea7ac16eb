#include <gtest/gtest.h>
#include "app/ScoreState.h"
#include "harness/AppTester.h"
#include "support/GoldenImage.h"
#include "tests/AlphabetController.h"
#include "tests/MenuRoad.h"
#include "ui/UIKeyboard.h"
#include "ui/UISlider.h"
#include "ui/UITextField.h"
#include "ui/UITextView.h"

namespace {
constexpr CGPoint kAlphabetButton{79, 286};
const CGRect kWordBox = CGRectMake(40, 210, 250, 65);
const CGRect kReport = CGRectMake(10, 115, 300, 165);

// The alphabet test opened from the menu, past its intro dialog: the first word is shown.
void startGame(AppTester& app) {
  road::open(app, kAlphabetButton);
  app.tapAlertButton("START");
}

std::string textOfViewAt(AppTester& app, const CGRect& frame) {
  for (const auto& view : app.findAll(Finder::byClass("UITextView"))) {
    if (view->frame() == frame) return static_cast<UITextView&>(*view).text();
  }
  ADD_FAILURE() << "no text view at that frame\n" << app.describeScreen();
  return {};
}

// The word of the turn, while the word box shows it.
std::string shownWord(AppTester& app) { return textOfViewAt(app, kWordBox); }

std::shared_ptr<UISlider> timeBar(AppTester& app) {
  return std::static_pointer_cast<UISlider>(app.find(Finder::byClass("UISlider")));
}

// The countdown label's text, shown or not (it is hidden while a word is shown). Each result
// screen adds a new label, so the last one is the clock.
std::string countdown(AppTester& app) {
  std::string clock;
  for (const auto& view : road::top<AlphabetController>(app)->view()->subviews()) {
    const std::string text = view->describedText();
    if (std::string(view->className()) == "UILabel" && text.rfind("00:", 0) == 0) clock = text;
  }
  return clock;
}

// Reads the shown word, waits for the answer field and answers it with `answer(word)`.
template <class Answer>
std::string answerTurn(AppTester& app, Answer answer) {
  const std::string word = shownWord(app);
  app.advance(2);
  app.type(answer(word));
  app.pressReturn();
  return word;
}

std::string rightAnswer(const std::string& word) { return AlphabetController::reverseString(word); }

void nextWord(AppTester& app) { app.tap(Finder::byImage("but_on_nextword.png")); }

const std::vector<std::string> kPraises = {
    "Congratulations!",    "You're good!",        "That was excellent!", "That was good!",
    "You could be smart!", "That was nice!",      "WOW!",                "Fine Work!",
    "You're the best!",    "That was very good!", "You're smart!",       "You're a mastermind!",
    "You're a superstar!", "That was stunning!",  "That was marvellous!", "That was outstanding!"};
const char* const kAlphabetInstruction = "Type the alphabet, A to Z, in reverse order.";

bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The big message over the play screen (praise, taunt, "You Win!").
std::string message(AppTester& app) { return textOfViewAt(app, CGRectMake(10, 270, 300, 120)); }

int alphabetBest(AppTester& app) { return app.session().describeGlobals()["alphabetScore"]; }

// Plays the first twelve words of a game right, checking each level's clock on the way; the
// alphabet turn is then shown. Returns the words in the order they came.
std::vector<std::string> playTwelveWords(AppTester& app) {
  struct Level {
    int words;
    const char* clock;
    float barStep;
  };
  const Level levels[] = {{3, "00:15", 8}, {4, "00:20", 6}, {5, "00:25", 4}};
  std::vector<std::string> words;
  for (const Level& level : levels) {
    for (int i = 0; i < level.words; ++i) {
      const bool firstHard = level.barStep == 4 && i == 0;
      words.push_back(shownWord(app));
      EXPECT_EQ(countdown(app), level.clock) << words.back();
      app.advance(2);
      app.advance(firstHard ? 24 : 1);
      if (auto bar = timeBar(app)) {
        // 120 / 25 is 4 in integers: the hard level's bar stops at 100 of 120.
        EXPECT_EQ(bar->value(), firstHard ? 96 : level.barStep) << words.back();
      }
      if (firstHard) EXPECT_EQ(countdown(app), "00:01");
      app.type(rightAnswer(words.back()));
      app.pressReturn();
      EXPECT_TRUE(contains(kPraises, message(app))) << message(app);
      nextWord(app);
    }
  }
  return words;
}
}  // namespace

TEST(AlphabetController, JudgesTheTypedAnswerExactly) {
  const struct {
    const char* name;
    std::string (*answer)(const std::string& word);
    bool right;
  } cases[] = {
      {"reversed", rightAnswer, true},
      {"capital first letter",
       [](const std::string& w) {
         auto a = rightAnswer(w);
         a[0] = static_cast<char>(std::toupper(a[0]));
         return a;
       },
       false},
      {"trailing blank", [](const std::string& w) { return rightAnswer(w) + " "; }, false},
      {"nothing", [](const std::string&) { return std::string(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppTester app;
    startGame(app);
    answerTurn(app, c.answer);
    EXPECT_EQ(app.exists(Finder::byText("10")), c.right);
    EXPECT_EQ(app.exists(Finder::byImage("but_on_nextword.png")), c.right);
    EXPECT_EQ(app.exists(Finder::byImage("but_on_tryagain.png")), !c.right);
    EXPECT_EQ(app.consoleContains("\n U Done"), c.right);
    EXPECT_EQ(contains(kPraises, message(app)), c.right) << message(app);
    EXPECT_FALSE(UIKeyboard::shown());
  }
}

TEST(AlphabetController, ReportsAWrongAnswerCutTo25Characters) {
  const std::string x26(26, 'x'), x27(27, 'x'), x25(25, 'x');
  const struct {
    std::string typed;
    std::string reported;
  } cases[] = {{"", "Nothing!"}, {x26, x26}, {x27, x25}, {x27 + "yyy", x25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    AppTester app;
    startGame(app);
    const std::string word = answerTurn(app, [&](const std::string&) { return c.typed; });
    EXPECT_EQ(textOfViewAt(app, kReport), "The word was:\n" + word + " \nYou entered:\n" + c.reported +
                                              " \nThe correct answer was...\n" + rightAnswer(word));
    // The word box now shows the expected answer; the score keeps the game's points.
    EXPECT_EQ(shownWord(app), rightAnswer(word));
    EXPECT_TRUE(app.exists(Finder::byText("0")));
    EXPECT_TRUE(app.alert().is_null());
  }
}

TEST(AlphabetController, AWordTypedForwardsGetsTheBackwardsDialog) {
  AppTester app;
  startGame(app);
  const std::string word = answerTurn(app, [](const std::string& w) { return w; });
  ASSERT_NE(word, rightAnswer(word)) << "the seed drew a palindrome";
  EXPECT_EQ(road::alertMessage(app), "How many time do I have to tell you?  Enter the word BACKWARDS!");
  app.tapAlertButton("Okay! Okay! I'll do it!");
  EXPECT_TRUE(app.exists(Finder::byImage("but_on_tryagain.png")));
}

TEST(AlphabetController, CountsDownAndSubmitsWhatIsTypedAtZero) {
  AppTester app;
  startGame(app);
  const std::string word = shownWord(app);
  EXPECT_EQ(countdown(app), "00:15");
  app.advance(2);
  EXPECT_TRUE(UIKeyboard::shown());
  app.type(rightAnswer(word));
  app.advance(6);
  EXPECT_EQ(countdown(app), "00:09");
  EXPECT_EQ(timeBar(app)->value(), 48);
  app.advance(8);
  EXPECT_EQ(countdown(app), "00:01");
  app.advance(1);
  EXPECT_TRUE(contains(kPraises, message(app))) << message(app);
  EXPECT_TRUE(app.exists(Finder::byText("10")));
  EXPECT_FALSE(UIKeyboard::shown());
}

TEST(AlphabetController, APerfectGameScores300AndWins) {
  AppTester app;
  startGame(app);
  const auto words = playTwelveWords(app);
  // No word comes twice in a game.
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 12u);
  EXPECT_TRUE(app.exists(Finder::byText("260")));

  EXPECT_EQ(shownWord(app), kAlphabetInstruction);
  EXPECT_EQ(countdown(app), "00:30");
  app.advance(3);
  EXPECT_EQ(timeBar(app)->value(), 4);
  app.type("zyxwvutsrqponmlkjihgfedcba");
  app.pressReturn();
  EXPECT_EQ(road::alertMessage(app),
            "Wow! That was awesome! You win!\n\nYour score for this attempt is 300.\nYour best score overall for "
            "this session is 300.");
  EXPECT_EQ(message(app), "You Win!");
  EXPECT_TRUE(app.exists(Finder::byText("300")));
  EXPECT_FALSE(app.exists(Finder::byImage("but_on_nextword.png")));
  EXPECT_EQ(alphabetBest(app), 300);
  EXPECT_EQ(app.session().describeGlobals()["combinedScore"], 300);
  app.advance(0.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/alphabet_win.png"));

  // The dialog only closes; Play again starts a new game from the easy level.
  app.tapAlertButton("OK");
  EXPECT_TRUE(app.alert().is_null());
  app.tap(Finder::byImage("TRY-OFF.png"));
  EXPECT_EQ(countdown(app), "00:15");
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  EXPECT_FALSE(app.exists(Finder::byText("You Win!")));
}

TEST(AlphabetController, KeepsTheBestGameOfTheVisitAndHandsTheBannerBack) {
  AppTester app;
  startGame(app);
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
  auto screen = road::top<AlphabetController>(app);
  auto banner = app.find(Finder::byClass("GenericAdView"));
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->frame().origin, CGPointMake(0, 0));
  EXPECT_EQ(banner->superview(), screen->view());

  // A first game lost at 20 points raises the best.
  for (int i = 0; i < 2; ++i) {
    answerTurn(app, rightAnswer);
    nextWord(app);
  }
  answerTurn(app, [](const std::string&) { return std::string("nope"); });
  EXPECT_EQ(alphabetBest(app), 20);
  EXPECT_TRUE(app.exists(Finder::byText("20")));

  // Try again starts from nothing; a second game left at 10 points changes nothing.
  app.tap(Finder::byImage("but_on_tryagain.png"));
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  EXPECT_FALSE(app.exists(Finder::byText("20")));
  answerTurn(app, rightAnswer);
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(alphabetBest(app), 20);

  // A later visit left in the middle of a game of 30 points counts it.
  app.tap(kAlphabetButton);
  app.advance(0.5);
  app.tapAlertButton("START");
  for (int i = 0; i < 3; ++i) {
    answerTurn(app, rightAnswer);
    nextWord(app);
  }
  road::back(app);
  EXPECT_EQ(alphabetBest(app), 30);
  EXPECT_EQ(app.session().describeGlobals()["combinedScore"], 30);
  EXPECT_EQ(banner->frame().origin, CGPointMake(0, 0));
  EXPECT_EQ(banner->superview(), app.session().navigationController()->viewControllers()[0]->view());
}

TEST(AlphabetController, APoppedScreenFinishesItsPendingTurnUnseen) {
  const struct {
    const char* name;
    double leaveAfter;  // seconds after the first word appeared
  } cases[] = {{"while the word shows", 1}, {"while the keyboard is up", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppTester app;
    startGame(app);
    std::weak_ptr<AlphabetController> screen = road::top<AlphabetController>(app);
    app.advance(c.leaveAfter);
    road::back(app);
    EXPECT_FALSE(UIKeyboard::shown());
    EXPECT_FALSE(UIKeyboard::activeField());
    // The answer phase starts and times out on the hidden screen; the wrong (empty) answer shows nothing.
    app.advance(20);
    EXPECT_TRUE(app.consoleContains(" stop animation"));
    EXPECT_TRUE(app.alert().is_null());
    EXPECT_FALSE(UIKeyboard::shown());
    EXPECT_EQ(road::topClass(app), "MyView");
    EXPECT_EQ(alphabetBest(app), 0);
    // Nothing holds the screen any longer.
    EXPECT_TRUE(screen.expired());
  }
}

TEST(AlphabetController, TheRightAlphabetTypedBeforeLeavingStillWins) {
  AppTester app;
  startGame(app);
  playTwelveWords(app);
  app.advance(3);
  app.type("zyxwvutsrqponmlkjihgfedcba");
  road::back(app);
  EXPECT_EQ(alphabetBest(app), 260);
  app.advance(30);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(road::alertMessage(app),
            "Wow! That was awesome! You win!\n\nYour score for this attempt is 300.\nYour best score overall for "
            "this session is 300.");
  EXPECT_EQ(alphabetBest(app), 300);
  app.tapAlertButton("OK");
}

TEST(AlphabetController, LooksLikeItsScreens) {
  AppTester app;
  startGame(app);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/alphabet_word.png"));
  app.advance(2);
  app.type("lr");
  app.advance(3);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/alphabet_answer.png"));
  app.pressReturn();
  app.advance(0.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/alphabet_failure.png"));
}
