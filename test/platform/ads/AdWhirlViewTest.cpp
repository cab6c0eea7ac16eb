#include "ads/AdWhirlView.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(AdWhirlView, ReadsTheConfigurationOrSaysWhatIsWrong) {
  struct Case {
    const char* body;
    const char* error;  // "" when it reads
    std::size_t networks;
    double refresh;
  };
  const Case cases[] = {
      {R"({"networks":[{"name":"a","type":"ad","weight":2},{"name":"b","type":"custom","event":"e","weight":0}]})", "", 1, 30},
      {R"({"refresh":0,"networks":[{"name":"g","type":"generic","weight":1}]})", "", 1, 0},
      {R"({"refresh":-1,"networks":[]})", "\"refresh\" is not a number of seconds", 0, 0},
      {R"({"refresh":"soon","networks":[]})", "\"refresh\" is not a number of seconds", 0, 0},
      {R"({"networks":{}})", "\"networks\" is not a list", 0, 0},
      {R"({"networks":[{"name":"a","type":"banner","weight":1}]})", "a network lacks a \"name\", a known \"type\" or a \"weight\"", 0, 0},
      {R"({"networks":[7]})", "a network lacks a \"name\", a known \"type\" or a \"weight\"", 0, 0},
      {R"({"networks":[{"name":"c","type":"custom","weight":1}]})", "the custom network \"c\" names no \"event\"", 0, 0},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto config = AdWhirlView::parseConfig(nlohmann::json::parse(c.body), error);
    EXPECT_EQ(error, c.error) << c.body;
    ASSERT_EQ(config.has_value(), !*c.error) << c.body;
    if (config) {
      EXPECT_EQ(config->networks.size(), c.networks) << c.body;
      EXPECT_EQ(config->refresh, c.refresh) << c.body;
    }
  }
}
