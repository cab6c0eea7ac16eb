#include "services/VCardReader.h"
#include <gtest/gtest.h>
#include <glib.h>
#include <random>

namespace {
struct Case {
  const char* what;
  std::string text;
  std::vector<ABPerson> people;
};

bool samePeople(const std::vector<ABPerson>& a, const std::vector<ABPerson>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].firstName != b[i].firstName || a[i].lastName != b[i].lastName || a[i].emails != b[i].emails) return false;
  }
  return true;
}

std::string describe(const std::vector<ABPerson>& people) {
  std::string out;
  for (const auto& p : people) {
    out += "[" + p.firstName + "|" + p.lastName;
    for (const auto& e : p.emails) out += "|" + e;
    out += "]";
  }
  return out;
}

// The text in UTF-16 with its byte-order mark, as some Windows exporters write it.
std::string utf16(const std::string& text, const char* order) {
  gsize written = 0;
  gchar* out = g_convert(text.data(), static_cast<gssize>(text.size()), order, "UTF-8", nullptr, &written, nullptr);
  std::string converted(out, written);
  g_free(out);
  return (std::string(order) == "UTF-16LE" ? "\xFF\xFE" : "\xFE\xFF") + converted;
}

void expectPeople(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const auto result = VCardReader::read(c.text);
    EXPECT_TRUE(result.isVCard) << c.what;
    EXPECT_TRUE(samePeople(result.people, c.people)) << c.what << ": " << describe(result.people);
  }
}
}  // namespace

TEST(VCardReader, ReadsTheVersionsAndEncodingsThatExportsUse) {
  const std::vector<Case> cases = {
      {"3.0 with CRLF and two e-mails",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEMAIL;TYPE=HOME:ann@home.example\r\n"
       "EMAIL;TYPE=WORK:ann@work.example\r\nEND:VCARD\r\n",
       {{"Ann", "Lee", {"ann@home.example", "ann@work.example"}}}},
      {"4.0 with a group and folded line",
       "BEGIN:VCARD\nVERSION:4.0\nitem1.N:Ström;Ma\n rta;;;\nitem1.EMAIL;PREF=1:marta@example.org\nEND:VCARD\n",
       {{"Marta", "Ström", {"marta@example.org"}}}},
      {"2.1 quoted-printable with a soft break",
       "BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCl=\nler;J=C3=B6rg\nEND:VCARD\n",
       {{"Jörg", "Müller", {}}}},
      {"2.1 Latin-1 name", "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1:Gr\xfcn;Ida\nEND:VCARD\n", {{"Ida", "Grün", {}}}},
      {"escaped separators", "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Neil;Pat\\, Jr;;\nEND:VCARD\n", {{"Pat, Jr", "O;Neil", {}}}},
      {"only a formatted name", "BEGIN:VCARD\nVERSION:4.0\nFN:Orvanex Ltd\nEND:VCARD\n", {{"Orvanex Ltd", "", {}}}},
      {"no names at all", "BEGIN:VCARD\nVERSION:3.0\nEMAIL:x@example.com\nEND:VCARD\n", {{"", "", {"x@example.com"}}}},
      {"a truncated last card is left out",
       "BEGIN:VCARD\nN:One;A\nEND:VCARD\nBEGIN:VCARD\nN:Two;B\nEMAIL:b@exa", {{"A", "One", {}}}},
      {"lower-case keywords", "begin:vcard\nversion:3.0\nn:Low;Case\nend:vcard\n", {{"Case", "Low", {}}}},
  };
  expectPeople(cases);
}

TEST(VCardReader, ReadsTheFilesThatExportersWrite) {
  const std::string ann = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n";
  const std::string jurgen = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xfcller;J\xfcrgen\r\nEND:VCARD\r\n";
  const ABPerson annLee{"Ann", "Lee", {"ann@example.com"}}, bo{"Bo", "Moe", {}};
  const std::vector<Case> cases = {
      {"a byte-order mark before the first card", "\xEF\xBB\xBF" + ann, {annLee}},
      {"a byte-order mark where two files were joined",
       ann + "\xEF\xBB\xBF" + "BEGIN:VCARD\nVERSION:3.0\nN:Moe;Bo\nEND:VCARD\n", {annLee, bo}},
      {"CR-only line endings", "BEGIN:VCARD\rVERSION:3.0\rN:Lee;Ann\rEMAIL:ann@\r example.com\rEND:VCARD\r", {annLee}},
      {"UTF-16LE", utf16(ann + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Str\xc3\xb6m;Bo\r\nEND:VCARD\r\n", "UTF-16LE"),
       {annLee, {"Bo", "Str\xc3\xb6m", {}}}},
      {"UTF-16BE", utf16(ann, "UTF-16BE"), {annLee}},
      {"raw Latin-1 without a charset", jurgen, {{"J\xc3\xbcrgen", "M\xc3\xbcller", {}}}},
      {"2.1 folds keep their blank", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\n Paul\r\nEND:VCARD\r\n",
       {{"John Paul", "Smith", {}}}},
      {"3.0 folds lose theirs after a 2.1 card",
       "BEGIN:VCARD\nVERSION:2.1\nN:A;B\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nN:Smith;Jo\n hn\nEND:VCARD\n",
       {{"B", "A", {}}, {"John", "Smith", {}}}},
      {"a 2.1 AGENT card on the next line",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Betty\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Agent;Alan\r\n"
       "EMAIL:alan@example.com\r\nEND:VCARD\r\nEMAIL:betty@example.com\r\nEND:VCARD\r\n",
       {{"Betty", "Boss", {"betty@example.com"}}}},
      {"a 2.1 AGENT card on its own line",
       "BEGIN:VCARD\nVERSION:2.1\nN:Boss;Betty\nAGENT:BEGIN:VCARD\nN:Agent;Alan\nEND:VCARD\nEND:VCARD\n" + ann,
       {{"Betty", "Boss", {}}, annLee}},
  };
  expectPeople(cases);
}

TEST(VCardReader, JunkIsNoVCardAndNeverBreaksTheReader) {
  EXPECT_FALSE(VCardReader::read("name,email\nAnn,ann@example.com\n").isVCard);
  std::mt19937 random(7);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  const auto result = VCardReader::read(junk);
  EXPECT_FALSE(result.isVCard);
  // Junk inside a card still gives the card.
  const auto mixed = VCardReader::read("BEGIN:VCARD\nN:" + junk.substr(0, 200) + "\nEND:VCARD\n");
  ASSERT_EQ(mixed.people.size(), 1u);
}
