#include "foundation/CFURLPercentEscapes.h"
#include <gtest/gtest.h>

TEST(CFURLPercentEscapes, EscapesWhatIsNotLegalInAURLPlusWhatTheCallerNames) {
  struct Case {
    const char* text;
    const char* leaveUnescaped;
    const char* alsoEscape;
    const char* escaped;
  };
  const Case cases[] = {
      {"a-z_A.Z~0!*'();/?:@&=+$,#", "", "", "a-z_A.Z~0!*'();/?:@&=+$,#"},
      {"two words\n\"<q>\" 100% [x]{y}|\\^`", "", "", "two%20words%0A%22%3Cq%3E%22%20100%25%20%5Bx%5D%7By%7D%7C%5C%5E%60"},
      {"Grün", "", "", "Gr%C3%BCn"},
      {"a?b=c&d+e", "", "?=&+", "a%3Fb%3Dc%26d%2Be"},
      {"a b", " ", "", "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFURLCreateStringByAddingPercentEscapes(c.text, c.leaveUnescaped, c.alsoEscape), c.escaped) << c.text;
  }
}
