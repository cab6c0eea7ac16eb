// The score lists: the local top ten kept in the keyed archive "HighScoresFile" of the documents
// folder, and the client of the remote score service (plain HTTP to the setting "scores.host").
// Class operations only; main thread; every request is synchronous.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "scores/HighScoreRecord.h"

class HighScores {
 public:
  using List = std::vector<std::shared_ptr<HighScoreRecord>>;
  using Tokens = std::vector<std::string>;

  static constexpr const char* kSubmitPath = "/kvorraapp/submitscore.php";
  static constexpr const char* kHighScorePath = "/kvorraapp/highScore.php";
  static constexpr double kTimeout = 30;
  // Longer replies are cut off and count as transport errors.
  static constexpr std::size_t kMaxReplyBytes = 1 << 20;

  // The local half.
  static std::string highScoresFilePath();
  // The stored list in its order (binary or XML keyed archive); empty when there is no archive or it
  // cannot be read.
  static List getLocalHighScores();
  // Writes the binary keyed archive; a failure is said on the console.
  static void saveLocalHighScores(const List& list);
  // Highest total first; records with equal totals keep their order.
  static List sortHighScoreDictionaryArray(const List& list);
  // Enters the record when the list has room or its total beats the tenth; `isLocalStored` is YES
  // afterwards in every case.
  static void addNewHighScore(const std::shared_ptr<HighScoreRecord>& record);

  // The network half.
  // Posts `name` and `combinedScore`; YES when the exchange completed, whatever the reply says.
  static bool setRemoteHighScores();
  // The leaderboard of the period `dateType` / of all time, with the player's rank left in `rank`;
  // nothing when `isWiFiEnable` is NO or the request failed (after the dialog).
  static std::optional<Tokens> getRemoteHighScores();
  static std::optional<Tokens> getRemoteHighScoresForAll();
  // Reads a leaderboard reply: the tokens after the first, with `rank` taken from the second when
  // `firstTime` ("FIRST_TIME" as read before the request) is YES.
  static Tokens readReply(std::string_view bytes, bool firstTime);

 private:
  // The stored list; nothing when something is there that cannot be read as one.
  static std::optional<List> readArchive();
  // Moves an unreadable archive to "HighScoresFile.unreadable" (replacing an earlier one), saying so.
  static bool moveArchiveAside();
  static std::optional<Tokens> fetch(const std::string& pathAndQuery, double timeout);
};
