// Any bytes as the archived high-score list in the home: the list reads (empty when refused), what it
// reads saves and reads back the same, and a new score enters it without crashing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/NSFileManager.h"
#include "scores/HighScores.h"

namespace {
std::string scratchHome() {
  static const std::string home = [] {
    char pattern[] = "/tmp/kvorra-fuzz-XXXXXX";
    return std::string(::mkdtemp(pattern));
  }();
  return home;
}

std::string savedArchive(const HighScores::List& list) {
  HighScores::saveLocalHighScores(list);
  return NSFileManager::defaultManager().contentsAtPath(HighScores::highScoresFilePath()).value_or("");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LaunchContext::begin();
  AppHome::setUp(scratchHome());
  NSFileManager::defaultManager().createFileAtPath(HighScores::highScoresFilePath(),
                                                   std::string(reinterpret_cast<const char*>(data), size));
  const auto list = HighScores::getLocalHighScores();
  const std::string written = savedArchive(list);
  if (HighScores::getLocalHighScores().size() != list.size() || savedArchive(HighScores::getLocalHighScores()) != written) {
    std::abort();
  }
  NSFileManager::defaultManager().createFileAtPath(HighScores::highScoresFilePath(),
                                                   std::string(reinterpret_cast<const char*>(data), size));
  HighScores::addNewHighScore(HighScoreRecord::initWithScore("Fuzz", 500));
  LaunchContext::end();
  return 0;
}
