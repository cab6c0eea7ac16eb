#include "ads/AdCreative.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A link is taken when the URL opener would open it: schemes in any case, and nothing that would make
// a tap open nothing (blanks, line breaks, format characters).
TEST(AdCreative, LinksAreTakenWhenTheOpenerWouldOpenThem) {
  const struct {
    const char* clickUrl;
    const char* imageUrl;
    bool taken;
  } cases[] = {
      {"https://ads.example/c", "http://ads.example/p.png", true},
      {"HTTPS://ads.example/c", "Http://ads.example/p.png", true},
      {"https://ads.example/a b", "http://ads.example/p.png", false},
      {"https://ads.example/c\n", "http://ads.example/p.png", false},
      {"https://ads.example/\u202Ec", "http://ads.example/p.png", false},
      {"https://ads.example/c", "http://ads.example/p q.png", false},
      {"mailto:a@b.c", "http://ads.example/p.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clickUrl + std::string(" ") + c.imageUrl);
    std::string error;
    const auto ad = AdCreative::fromJson({{"kind", "image"}, {"clickUrl", c.clickUrl}, {"imageUrl", c.imageUrl}}, error);
    EXPECT_EQ(ad.has_value(), c.taken) << error;
  }
}
