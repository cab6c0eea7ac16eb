// Any bytes as the score server's leaderboard reply (the first byte says whether it is the player's
// first time, so the rank is read): it splits into tokens without a separator left in them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "scores/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string home = [] {
    char pattern[] = "/tmp/kvorra-fuzz-XXXXXX";
    return std::string(::mkdtemp(pattern));
  }();
  if (size == 0) return 0;
  LaunchContext::begin();
  AppHome::setUp(home);
  Log::setSink([](const std::string&) {});
  const auto tokens =
      HighScores::readReply(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), data[0] & 1);
  for (const auto& token : tokens) {
    if (token.find_first_of(" :|,") != std::string::npos) std::abort();
  }
  LaunchContext::end();
  return 0;
}
