#include "services/ABAddressBook.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include "foundation/Settings.h"
#include "support/TempDir.h"

namespace {
class ABAddressBookTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::shared().set("contacts.file", dir.file("contacts.vcf")); }
  void TearDown() override {
    Settings::shared().set("contacts.file", "");
    Settings::shared().set("contacts.sortBy", "");
  }
  void write(const std::string& text) { std::ofstream(dir.file("contacts.vcf"), std::ios::binary) << text; }

  TempDir dir;
};

std::string card(const std::string& last, const std::string& first) {
  return "BEGIN:VCARD\nVERSION:3.0\nN:" + last + ";" + first + ";;;\nEND:VCARD\n";
}

std::vector<std::string> names(const std::vector<ABPerson>& people) {
  std::vector<std::string> out;
  for (const auto& p : people) out.push_back(p.firstName + " " + p.lastName);
  return out;
}
}  // namespace

TEST_F(ABAddressBookTest, NoFileOrAnEmptyOneIsAnEmptyBook) {
  for (bool exists : {false, true}) {
    if (exists) write("");
    auto book = ABAddressBookCreate();
    ASSERT_TRUE(book);
    auto people = ABAddressBookCopyArrayOfAllPeople(*book);
    ASSERT_TRUE(people);
    EXPECT_TRUE(people->empty());
  }
}

TEST_F(ABAddressBookTest, AFileThatIsNotAVCardOrCannotBeReadCannotBeOpened) {
  write("just some notes\n");
  EXPECT_FALSE(ABAddressBookCreate());
  write(card("Lee", "Ann"));
  if (geteuid() != 0) {  // root reads whatever the permissions say
    chmod(dir.file("contacts.vcf").c_str(), 0);
    EXPECT_FALSE(ABAddressBookCreate());
  }
  Settings::shared().set("contacts.file", dir.path());  // a folder
  EXPECT_FALSE(ABAddressBookCreate());
}

TEST_F(ABAddressBookTest, CardsThatCannotBeReadLeaveNoPeople) {
  write("BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann\n");
  auto book = ABAddressBookCreate();
  ASSERT_TRUE(book);
  EXPECT_FALSE(ABAddressBookCopyArrayOfAllPeople(*book));
}

TEST_F(ABAddressBookTest, SortsByTheUsersChoiceCaseInsensitiveWithTiesByTheOtherName) {
  write(card("baker", "Zoe") + card("Adams", "bob") + card("Baker", "Amy") + card("Carter", "Bob"));
  auto people = *ABAddressBookCopyArrayOfAllPeople(*ABAddressBookCreate());
  auto byFirst = people;
  ABPersonSortPeopleByName(byFirst, ABPersonGetSortOrdering());
  EXPECT_EQ(names(byFirst), (std::vector<std::string>{"Amy Baker", "bob Adams", "Bob Carter", "Zoe baker"}));
  Settings::shared().set("contacts.sortBy", "last");
  ABPersonSortPeopleByName(people, ABPersonGetSortOrdering());
  EXPECT_EQ(names(people), (std::vector<std::string>{"bob Adams", "Amy Baker", "Zoe baker", "Bob Carter"}));
}

TEST_F(ABAddressBookTest, ReadsFiveThousandCardsAndATenMegabyteFile) {
  std::string many;
  for (int i = 0; i < 5000; ++i) many += card("Last" + std::to_string(i), "First");
  write(many);
  EXPECT_EQ(ABAddressBookCopyArrayOfAllPeople(*ABAddressBookCreate())->size(), 5000u);
  // One card with a ten-megabyte note.
  write("BEGIN:VCARD\nN:Big;Note\nNOTE:" + std::string(10 << 20, 'x') + "\nEND:VCARD\n");
  EXPECT_EQ(ABAddressBookCopyArrayOfAllPeople(*ABAddressBookCreate())->size(), 1u);
}
