// One exchange with an ad server: a GET off the main thread with the ads' time-out and a 1 MB cap on
// every body, the JSON reply checked, the ad's picture fetched and decoded there too, and the result
// handed to the main run loop only once it is whole.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include "ads/AdCreative.h"

class BackgroundWork;

class AdFetch {
 public:
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;
  static constexpr double kDefaultTimeout = 10;

  struct Reply {
    std::string error;             // why the exchange failed; empty when the reply is what the format says
    nlohmann::json body;           // the reply, a JSON object
    std::optional<AdCreative> ad;  // the reply's "ad"; nothing when it is null or missing (no ad to give)
    bool ok() const { return error.empty(); }
    // The reply's positive number under `key`, or `fallback` when it has none.
    double number(const char* key, double fallback) const;
  };
  using Completion = std::function<void(const Reply&)>;

  // GETs `url`; `completion` runs on the main run loop of this launch.
  static void get(const std::string& url, Completion completion);
  // The host (host[:port]) set under `settingsKey`, "" when none.
  static std::string host(const std::string& settingsKey);
  // Seconds for each request: the setting "ads.timeout", or the default.
  static double timeout();

 private:
  static Reply fetch(const std::string& url, double timeout, BackgroundWork& work);
};
