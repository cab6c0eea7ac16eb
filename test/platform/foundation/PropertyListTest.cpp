#include "foundation/PropertyList.h"
#include <gtest/gtest.h>
#include "foundation/NSFileManager.h"
#include <limits>
#include "support/HostilePropertyLists.h"
#include "support/TempDir.h"

namespace {
PropertyList sample() {
  PropertyList::Dictionary nested{{"flag", false}, {"list", PropertyList::Array{1, "two", 3.5}}};
  return PropertyList::Dictionary{
      {"name", "Kvorra ☺"},
      {"count", 42},
      {"negative", -7},
      {"big", std::int64_t{1} << 40},
      {"ratio", 0.25},
      {"on", true},
      {"when", NSDate::dateWithTimeIntervalSince1970(1284696000)},
      {"bytes", PropertyList::Data{0, 1, 2, 255}},
      {"nested", nested},
  };
}
}  // namespace

TEST(PropertyListTest, RoundTripsThroughXmlAndBinaryFiles) {
  TempDir dir;
  for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
    for (bool atomically : {false, true}) {
      const std::string path = dir.file("sample.plist");
      ASSERT_TRUE(sample().writeFile(path, format, atomically));
      auto back = PropertyList::readFile(path);
      ASSERT_TRUE(back);
      EXPECT_EQ(*back, sample());
    }
  }
  EXPECT_EQ(PropertyList::readData(sample().toData(PropertyList::Format::Binary)), sample());
  EXPECT_NE(sample().toXML().find("<key>name</key>"), std::string::npos);
}

TEST(PropertyListTest, DictionaryFromFileIsNothingUnlessTheTopLevelIsADictionary) {
  TempDir dir;
  const auto& files = NSFileManager::defaultManager();
  ASSERT_TRUE(PropertyList(PropertyList::Array{1, 2}).writeFile(dir.file("array.plist"), PropertyList::Format::XML));
  ASSERT_TRUE(files.createFileAtPath(dir.file("garbage.plist"), "<?xml version=\"1.0\"?><plist><dict><key>a"));
  ASSERT_TRUE(files.createFileAtPath(dir.file("empty.plist"), ""));
  ASSERT_TRUE(PropertyList(PropertyList::Dictionary{{"a", 1}}).writeFile(dir.file("dict.plist"), PropertyList::Format::Binary));

  EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(dir.file("array.plist")));
  EXPECT_TRUE(PropertyList::readFile(dir.file("array.plist")));
  EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(dir.file("garbage.plist")));
  EXPECT_FALSE(PropertyList::readFile(dir.file("garbage.plist")));
  EXPECT_FALSE(PropertyList::readFile(dir.file("empty.plist")));
  EXPECT_FALSE(PropertyList::readFile(dir.file("missing.plist")));
  EXPECT_FALSE(PropertyList::readFile(dir.path()));  // a folder
  auto dict = PropertyList::dictionaryWithContentsOfFile(dir.file("dict.plist"));
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->objectForKey("a")->intValue(), 1);
  EXPECT_EQ(dict->objectForKey("b"), nullptr);
}

TEST(PropertyListTest, ConvertsNumbersAndStringsAsThePhoneDoes) {
  struct Case {
    PropertyList value;
    int intValue;
    bool boolValue;
  };
  const Case cases[] = {
      {"42abc", 42, true},       {"  -17", -17, true},  {"+8", 8, true},
      {"abc", 0, false},         {"", 0, false},         {"99999999999", 2147483647, true},
      {"-99999999999", -2147483648, true},              {"YES", 0, true},
      {"yes", 0, true},          {"true", 0, true},      {"True", 0, true},
      {"NO", 0, false},          {"false", 0, false},    {"0", 0, false},
      {"007", 7, true},          {"-0", 0, false},       {" 1", 1, true},
      {3.9, 3, true},            {-3.9, -3, true},       {0.0, 0, false},
      {true, 1, true},           {false, 0, false},      {30, 30, true},
      {PropertyList::Array{}, 0, false},                 {PropertyList::Dictionary{}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toXML());
    EXPECT_EQ(c.value.intValue(), c.intValue);
    EXPECT_EQ(c.value.boolValue(), c.boolValue);
  }
}

TEST(PropertyListTest, TypedAccessGivesNothingForOtherTypes) {
  PropertyList dict = sample();
  EXPECT_EQ(*dict.objectForKey("name")->string(), "Kvorra ☺");
  EXPECT_EQ(dict.objectForKey("count")->string(), nullptr);
  EXPECT_EQ(dict.objectForKey("name")->objectForKey("x"), nullptr);
  EXPECT_EQ(dict.objectForKey("when")->date()->timeIntervalSince1970(), 1284696000);
  EXPECT_FALSE(dict.objectForKey("name")->date());
  dict.setObjectForKey("new", "count");
  dict.removeObjectForKey("name");
  EXPECT_EQ(*dict.objectForKey("count")->string(), "new");
  EXPECT_EQ(dict.objectForKey("name"), nullptr);
}

TEST(PropertyListTest, RefusesOutsideInputPastTheLimitsOrOutsideTheFormat) {
  const std::string ascii = hostile::binary({std::string("\xD1\x01\x02", 3), std::string("\x53" "a\0b", 4), "\x10\x01"});
  const std::string cycle = hostile::binary({std::string("\xA1\x00", 2)});  // an array inside itself
  // Each level holds the next twice: 2^40 values from a few bytes.
  std::vector<std::string> doubling;
  for (char i = 1; i <= 40; ++i) doubling.push_back(std::string("\xA2") + i + i);
  doubling.push_back("\x09");
  const std::string big16 = hostile::binary({std::string("\x14", 1) + std::string(8, '\0') + std::string(8, '\xFF')});
  const std::string farDate = hostile::binary({std::string("\x33\x7F\xEF\xFF\xFF\xFF\xFF\xFF\xFF", 9)});
  const std::string truncated = sample().toData(PropertyList::Format::Binary).substr(0, 60);
  auto xml = [](const std::string& body) { return "<plist>" + body + "</plist>"; };
  const std::string refused[] = {
      hostile::nulKeyBinary(), ascii, cycle, hostile::binary(doubling), big16, farDate, truncated,
      PropertyList(PropertyList::Array{PropertyList(std::string(PropertyList::kMaxBytes, 'x'))}).toXML(),
      hostile::deepXML(28000), hostile::deepXML(PropertyList::kMaxDepth + 1),
      xml("<integer>99999999999999999999999</integer>"), xml("<integer>18446744073709551615</integer>"),
      xml("<integer>-9223372036854775809</integer>"), xml("<integer>12abc</integer>"),
      xml("<string>a&#0;b</string>"), xml("<string>\xC3</string>"), xml("<string>\xED\xA0\x80</string>"),
      xml("<string>\x01</string>"), xml("<dict><key>\xFF</key><true/></dict>"), xml("<date>2023-02-29T00:00:00Z</date>"),
      xml("<date>1932-13-13T20:45:52Z</date>"), xml("<data>@@@@</data>"), xml("<dict><string>x</string></dict>"),
      xml("<array>") , "<plist><true/></plist>trailing",
  };
  for (const auto& bytes : refused) {
    SCOPED_TRACE(bytes.substr(0, 80));
    EXPECT_FALSE(PropertyList::readData(bytes));
  }
  // The same files, mended, are read.
  const auto mended = PropertyList::readData(
      hostile::binary({std::string("\xD1\x01\x02", 3), std::string("\x62\x00\x61\x00\x62", 5), "\x10\x01"}));
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->objectForKey("ab")->intValue(), 1);
  EXPECT_TRUE(PropertyList::readData(hostile::deepXML(PropertyList::kMaxDepth)));
  PropertyList deep = PropertyList::Dictionary{};
  for (int i = 0; i < 300; ++i) deep = PropertyList::Array{deep};
  EXPECT_FALSE(PropertyList::readData(deep.toData(PropertyList::Format::Binary)));
}

TEST(PropertyListTest, KeepsIntegersDatesAndTextExactInBothFormats) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min(), kMax = std::numeric_limits<std::int64_t>::max();
  const PropertyList value = PropertyList::Dictionary{
      {"min", kMin}, {"max", kMax}, {"minus one", -1}, {"u32", std::int64_t{0xFFFFFFFF}},
      {"year 1", NSDate::dateWithTimeIntervalSinceReferenceDate(-63113904000.0)},
      {"1900", NSDate::dateWithTimeIntervalSince1970(-2208988800.0)},
      {"2100", NSDate::dateWithTimeIntervalSince1970(4102444800.0)},
      {"year 9999", NSDate::dateWithTimeIntervalSinceReferenceDate(252423993599.0)},
      {"text", "<a & b>\r\n\t\"'\xF0\x9F\x8D\xBA]]>"}, {"", PropertyList::Array{}},
  };
  for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
    auto back = PropertyList::readData(value.toData(format));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
  }
  EXPECT_NE(value.toXML().find("<date>0001-01-01T00:00:00Z</date>"), std::string::npos);
  EXPECT_NE(value.toXML().find("<date>9999-12-31T23:59:59Z</date>"), std::string::npos);
  EXPECT_EQ(PropertyList::readData("<plist><integer> -9223372036854775808 </integer></plist>")->integerValue(), kMin);
  // A 16-byte integer that a signed 64-bit one holds.
  const auto minus = PropertyList::readData(hostile::binary({std::string("\x14", 1) + std::string(16, '\xFF')}));
  ASSERT_TRUE(minus);
  EXPECT_EQ(minus->integerValue(), -1);
}
