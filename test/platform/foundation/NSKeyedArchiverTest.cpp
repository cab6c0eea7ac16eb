#include "foundation/NSKeyedArchiver.h"
#include <gtest/gtest.h>
#include <cstdio>
#include "foundation/NSFileManager.h"
#include "foundation/NSKeyedUnarchiver.h"
#include "support/TempDir.h"

namespace {
// A score record as the application archives it.
class Record : public NSCoding {
 public:
  Record() = default;
  Record(std::string name, std::optional<PropertyList> total, std::optional<NSDate> date)
      : name(std::move(name)), total(std::move(total)), date(date) {}
  std::string className() const override { return "HighScoreRecord"; }
  void encodeWithCoder(NSKeyedArchiver& coder) const override {
    coder.encodeObjectForKey(name, "Name");
    if (total) coder.encodeObjectForKey(*total, "TotalScore");
    if (date) coder.encodeObjectForKey(*date, "DateRecorded");
  }
  void initWithCoder(NSKeyedUnarchiver& coder) override {
    auto decodedName = coder.decodeObjectForKey("Name");
    name = decodedName && decodedName->string() ? *decodedName->string() : "";
    total = coder.decodeObjectForKey("TotalScore");
    auto decodedDate = coder.decodeObjectForKey("DateRecorded");
    date = decodedDate ? decodedDate->date() : std::nullopt;
  }

  std::string name;
  std::optional<PropertyList> total;
  std::optional<NSDate> date;
};

class OtherRecord : public Record {
 public:
  std::string className() const override { return "Other"; }
};

std::optional<std::vector<std::shared_ptr<Record>>> decode(std::string_view bytes) {
  auto unarchiver = NSKeyedUnarchiver::initForReadingWithData(bytes);
  if (!unarchiver) return std::nullopt;
  return unarchiver->decodeArrayOfObjectsForKey<Record>("HighScores");
}
}  // namespace

TEST(NSKeyedArchiverTest, ReadsAnArchiveLaidOutByThePhonesArchiver) {
  auto bytes = NSFileManager::defaultManager().contentsAtPath(std::string(KVORRA_SOURCE_DIR) +
                                                              "/test/platform/foundation/fixtures/HighScoresFile");
  ASSERT_TRUE(bytes);
  auto records = decode(*bytes);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 3u);
  const auto& first = *(*records)[0];
  EXPECT_EQ(first.name, "Zoë");
  EXPECT_EQ(first.total->intValue(), 1500);
  EXPECT_DOUBLE_EQ(first.date->timeIntervalSinceReferenceDate(), 306331200.5);
  EXPECT_EQ((*records)[1]->name, "Zoë");
  EXPECT_EQ((*records)[1]->total->intValue(), -20);
  EXPECT_EQ((*records)[1]->date->timeIntervalSince1970(), 978307200);
  EXPECT_EQ((*records)[2]->name, "Player");
  EXPECT_FALSE((*records)[2]->date);  // archived as null
}

TEST(NSKeyedArchiverTest, RoundTripsRecordsInOrder) {
  std::vector<std::shared_ptr<Record>> written{
      std::make_shared<Record>("Ann", 300, NSDate::dateWithTimeIntervalSince1970(1284696000.25)),
      std::make_shared<Record>("Bob & Co", 100, NSDate::dateWithTimeIntervalSince1970(0)),
      std::make_shared<Record>("", std::nullopt, std::nullopt),
  };
  NSKeyedArchiver archiver;
  archiver.encodeArrayForKey(written, "HighScores");
  const std::string bytes = archiver.finishEncoding();
  ASSERT_EQ(bytes.rfind("bplist00", 0), 0u);

  auto records = decode(bytes);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ((*records)[i]->name, written[i]->name);
    EXPECT_EQ((*records)[i]->total, written[i]->total);
    EXPECT_EQ((*records)[i]->date, written[i]->date);
  }

  NSKeyedArchiver empty;
  empty.encodeArrayForKey(std::vector<std::shared_ptr<Record>>{}, "HighScores");
  EXPECT_EQ(decode(empty.finishEncoding())->size(), 0u);
}

TEST(NSKeyedArchiverTest, WhatIsNotAnArchiveOfTheseRecordsGivesNothing) {
  NSKeyedArchiver other;
  other.encodeArrayForKey(std::vector<std::shared_ptr<OtherRecord>>{std::make_shared<OtherRecord>()}, "HighScores");
  NSKeyedArchiver wrongKey;
  wrongKey.encodeArrayForKey(std::vector<std::shared_ptr<Record>>{}, "Scores");
  const PropertyList notAnArchive(PropertyList::Dictionary{{"HighScores", PropertyList::Array{}}});
  for (const std::string& bytes : {other.finishEncoding(), wrongKey.finishEncoding(),
                                   notAnArchive.toData(PropertyList::Format::Binary), std::string("garbage"),
                                   std::string()}) {
    EXPECT_FALSE(decode(bytes));
  }
}

TEST(NSKeyedArchiverTest, AnIndependentReaderSeesUidsAndTheRecordKeys) {
  if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  TempDir dir;
  NSKeyedArchiver archiver;
  archiver.encodeArrayForKey(std::vector<std::shared_ptr<Record>>{std::make_shared<Record>(
                                 "Ann", 300, NSDate::dateWithTimeIntervalSinceReferenceDate(10.5))},
                             "HighScores");
  ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dir.file("HighScoresFile"), archiver.finishEncoding()));
  const std::string script =
      "import plistlib,sys\n"
      "a=plistlib.load(open(sys.argv[1],'rb'))\n"
      "o=a['$objects']\n"
      "arr=o[a['$top']['HighScores'].data]\n"
      "r=o[arr['NS.objects'][0].data]\n"
      "cls=lambda x:o[x['$class'].data]['$classname']\n"
      "print(a['$archiver'],cls(arr),cls(r),o[r['Name'].data],o[r['TotalScore'].data],"
      "o[r['DateRecorded'].data]['NS.time'],cls(o[r['DateRecorded'].data]))\n";
  ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dir.file("read.py"), script));
  FILE* pipe = ::popen(("python3 " + dir.file("read.py") + " " + dir.file("HighScoresFile") + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  EXPECT_EQ(output, "NSKeyedArchiver NSArray HighScoreRecord Ann 300 10.5 NSDate\n");
}
