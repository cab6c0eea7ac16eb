#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "app/ScoreState.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSKeyedArchiver.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "scores/HighScores.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace {
class HighScoresLocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(1284696000));
    AppHome::setUp(home.path());
    isLocalStored = false;
    Log::setSink([this](const std::string& line) { console.push_back(line); });
  }
  void TearDown() override { Log::setSink(nullptr); }

  static void add(const std::string& player, int total) {
    HighScores::addNewHighScore(HighScoreRecord::initWithScore(player, total));
  }
  static std::vector<int> totals() {
    std::vector<int> result;
    for (const auto& record : HighScores::getLocalHighScores()) result.push_back(record->totalScore().value_or(-999));
    return result;
  }
  static std::string file() { return *NSFileManager::defaultManager().contentsAtPath(HighScores::highScoresFilePath()); }
  // Copies an archive written by the independent writer into the documents folder.
  static void install(const std::string& fixture) {
    std::filesystem::copy_file(std::string(KVORRA_SOURCE_DIR) + "/test/scores/fixtures/" + fixture,
                               HighScores::highScoresFilePath(), std::filesystem::copy_options::overwrite_existing);
  }

  TempDir home;
  std::vector<std::string> console;
};
}  // namespace

TEST_F(HighScoresLocalTest, FirstInsertionCreatesTheArchiveWithOneRecord) {
  EXPECT_TRUE(HighScores::getLocalHighScores().empty());
  EXPECT_FALSE(std::filesystem::exists(HighScores::highScoresFilePath()));
  add("Ann", 0);
  EXPECT_TRUE(isLocalStored);
  EXPECT_EQ(totals(), std::vector<int>{0});
  // Written through a temporary file in the same folder, which is gone afterwards.
  const auto entries = std::distance(std::filesystem::directory_iterator(AppHome::documentsDirectory()), {});
  EXPECT_EQ(entries, 1);
}

TEST_F(HighScoresLocalTest, KeepsTheTenBestHighestFirstWhateverTheOrderOfInsertion) {
  for (int total : {30, 90, 10, 70, 50, 20, 100, 40, 80}) add("P" + std::to_string(total), total);
  EXPECT_EQ(totals(), (std::vector<int>{100, 90, 80, 70, 50, 40, 30, 20, 10}));
  add("Zero", 0);  // nine stored: any total enters
  EXPECT_EQ(totals(), (std::vector<int>{100, 90, 80, 70, 50, 40, 30, 20, 10, 0}));
  add("Sixty", 60);
  EXPECT_EQ(totals(), (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));

  // A total equal to the tenth does not enter: the file is not even written.
  const std::string before = file();
  const auto modified = std::filesystem::last_write_time(HighScores::highScoresFilePath());
  isLocalStored = false;
  add("Ten", 10);
  EXPECT_TRUE(isLocalStored);
  EXPECT_EQ(file(), before);
  EXPECT_EQ(std::filesystem::last_write_time(HighScores::highScoresFilePath()), modified);

  add("Eleven", 11);
  EXPECT_EQ(totals(), (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 11}));
  EXPECT_EQ(*HighScores::getLocalHighScores().back()->name(), "Eleven");
}

TEST_F(HighScoresLocalTest, RecordsReadBackAndCopiesAreIndependent) {
  auto record = HighScoreRecord::initWithScore("Zoë & Co", -5);
  EXPECT_EQ(record->dateRecorded()->timeIntervalSince1970(), 1284696000);
  HighScores::addNewHighScore(record);
  const auto read = HighScores::getLocalHighScores();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->name(), record->name());
  EXPECT_EQ(read[0]->totalScore(), record->totalScore());
  EXPECT_EQ(read[0]->dateRecorded(), record->dateRecorded());

  auto copy = record->copy();
  EXPECT_EQ(copy->name(), record->name());
  EXPECT_EQ(copy->totalScore(), record->totalScore());
  EXPECT_EQ(copy->dateRecorded(), record->dateRecorded());
  copy->setName("Other");
  copy->setTotalScore(7);
  copy->setDateRecorded(std::nullopt);
  EXPECT_EQ(*record->name(), "Zoë & Co");
  EXPECT_EQ(*record->totalScore(), -5);
  EXPECT_TRUE(record->dateRecorded());

  EXPECT_EQ(record->compare(-6), NSOrderedDescending);
  EXPECT_EQ(record->compare(-5), NSOrderedSame);
  EXPECT_EQ(record->compare(0), NSOrderedAscending);
}

TEST_F(HighScoresLocalTest, ReadsArchivesOfAnIndependentWriter) {
  for (const char* fixture : {"HighScoresFile-mutable", "HighScoresFile-array", "HighScoresFile-xml"}) {
    SCOPED_TRACE(fixture);
    install(fixture);
    const auto list = HighScores::getLocalHighScores();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(*list[0]->name(), "Zoë Ångström 日本");
    EXPECT_EQ(list[0]->totalScore(), 1500);
    EXPECT_DOUBLE_EQ(list[0]->dateRecorded()->timeIntervalSinceReferenceDate(), 306331200.5);
    EXPECT_EQ(*list[1]->name(), "Bob");
    EXPECT_EQ(list[1]->totalScore(), 250);  // stored as a real
    EXPECT_EQ(list[1]->dateRecorded()->timeIntervalSince1970(), 978307200);
    EXPECT_EQ(*list[2]->name(), "Ann");
    EXPECT_FALSE(list[2]->totalScore());  // no "TotalScore"
    EXPECT_EQ(list[3]->totalScore(), -20);
  }
  // The record without a total counts as 0: it sorts under 0 and above -20.
  add("New", 0);
  const auto list = HighScores::getLocalHighScores();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(*list[2]->name(), "Ann");
  EXPECT_EQ(*list[3]->name(), "New");
  EXPECT_EQ(*list[0]->name(), "Zoë Ångström 日本");
}

TEST_F(HighScoresLocalTest, AnArchiveThatCannotBeReadIsAnEmptyListAndIsReplacedByTheNextInsertion) {
  add("Ann", 300);
  const std::string good = file();
  NSKeyedArchiver wrongType;
  wrongType.encodeObjectForKey(PropertyList("not a list"), "HighScores");
  // One array that holds itself, by UID and by the binary list's own object reference.
  const PropertyList uidCycle(PropertyList::Dictionary{
      {"$archiver", "NSKeyedArchiver"},
      {"$version", 100000},
      {"$top", PropertyList::Dictionary{{"HighScores", PropertyList::Uid{1}}}},
      {"$objects", PropertyList::Array{"$null",
                                       PropertyList::Dictionary{{"NS.objects", PropertyList::Array{PropertyList::Uid{1}}},
                                                                {"$class", PropertyList::Uid{2}}},
                                       PropertyList::Dictionary{{"$classname", "NSArray"},
                                                                {"$classes", PropertyList::Array{"NSArray"}}}}}});
  const std::string selfHolding("bplist00\xA1\x00\x08\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0A", 43);
  const std::vector<std::pair<const char*, std::string>> cases{
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not a property list", "HighScores: Ann 300"},
      {"wrong type", wrongType.finishEncoding()},
      {"cyclic by UID", uidCycle.toData(PropertyList::Format::Binary)},
      {"cyclic binary list", selfHolding},
  };
  const std::string aside = HighScores::highScoresFilePath() + ".unreadable";
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(NSFileManager::defaultManager().writeFile(HighScores::highScoresFilePath(), bytes, true));
    EXPECT_TRUE(HighScores::getLocalHighScores().empty());
    EXPECT_EQ(file(), bytes) << "reading alone moves nothing";
    console.clear();
    add("Bob", 5);
    EXPECT_EQ(totals(), std::vector<int>{5});
    // Kept aside, replacing the one before, and said so.
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(aside), bytes);
    EXPECT_EQ(console, std::vector<std::string>{
                           "Cannot read the high scores: HighScoresFile moved aside to HighScoresFile.unreadable"});
  }
}

TEST_F(HighScoresLocalTest, ReadsTotalsStoredInlineAndWritesThemBack) {
  install("HighScoresFile-inline");
  const auto list = HighScores::getLocalHighScores();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(*list[0]->name(), "Zoë");
  EXPECT_EQ(list[0]->totalScore(), 1500);
  EXPECT_EQ(*list[1]->name(), "Bob");
  EXPECT_EQ(list[1]->totalScore(), 250);  // an inline real
  add("New", 300);
  EXPECT_EQ(totals(), (std::vector<int>{1500, 300, 250}));
}

TEST_F(HighScoresLocalTest, AnArchiveOfMoreThanTenIsCutToTheBestTenWhenWritten) {
  HighScores::List twelve;
  for (int total = 120; total >= 10; total -= 10) twelve.push_back(HighScoreRecord::initWithScore("P", total));
  NSKeyedArchiver archiver;
  archiver.encodeArrayForKey(twelve, "HighScores");
  ASSERT_TRUE(NSFileManager::defaultManager().writeFile(HighScores::highScoresFilePath(), archiver.finishEncoding(), true));
  EXPECT_EQ(HighScores::getLocalHighScores().size(), 12u);
  add("New", 35);  // beats the tenth (30)
  EXPECT_EQ(totals(), (std::vector<int>{120, 110, 100, 90, 80, 70, 60, 50, 40, 35}));
}

TEST_F(HighScoresLocalTest, AFailedWriteSaysWhyAndKeepsTheArchiveBefore) {
  add("Ann", 300);
  const std::string before = file();
  {
    FullDisk full(64);
    add("Bob", 500);
  }
  EXPECT_EQ(console, std::vector<std::string>{"Cannot save the high scores: File too large"});
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(isLocalStored);

  // Documents is not a folder: nothing there to read or move, and the write says why.
  console.clear();
  std::filesystem::remove_all(AppHome::documentsDirectory());
  ASSERT_TRUE(NSFileManager::defaultManager().writeFile(AppHome::documentsDirectory(), "x", false));
  add("Eve", 1);
  EXPECT_EQ(console, std::vector<std::string>{"Cannot save the high scores: Not a directory"});
}

TEST_F(HighScoresLocalTest, AnUnreadableArchiveThatCannotBeMovedAsideIsNotReplaced) {
  ASSERT_TRUE(NSFileManager::defaultManager().writeFile(HighScores::highScoresFilePath(), "garbage", true));
  // A folder with something in it cannot be replaced by a file.
  std::filesystem::create_directories(HighScores::highScoresFilePath() + ".unreadable/kept");
  add("Bob", 5);
  EXPECT_EQ(file(), "garbage");
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0], "Cannot save the high scores: the unreadable HighScoresFile cannot be moved aside: Is a directory");
  EXPECT_TRUE(isLocalStored);
}
