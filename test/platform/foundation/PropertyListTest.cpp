#include "foundation/PropertyList.h"
#include <gtest/gtest.h>
#include "foundation/NSFileManager.h"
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
