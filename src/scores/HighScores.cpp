#include "scores/HighScores.h"
#include <algorithm>
#include "app/ScoreState.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSKeyedArchiver.h"
#include "foundation/NSKeyedUnarchiver.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyList.h"
#include "foundation/Settings.h"
#include "foundation/UTF8.h"
#include "net/HttpClient.h"
#include "ui/UIAlertView.h"

namespace {
constexpr const char* kRootKey = "HighScores";
constexpr std::size_t kListLength = 10;

int total(const HighScoreRecord& record) { return record.totalScore().value_or(0); }

// The request to the score host, or nothing when no host is set.
std::optional<std::string> serviceURL(const std::string& pathAndQuery) {
  const std::string host = Settings::shared().string("scores.host");
  if (host.empty()) return std::nullopt;
  return "http://" + host + pathAndQuery;
}

HttpClient::Result send(HttpClient::Request request) {
  request.maxBodyBytes = HighScores::kMaxReplyBytes;
  return HttpClient::sendSynchronousRequest(std::move(request));
}

// A transport error: no reply came (an HTTP error status still brings a reply), or a redirect, which
// the client does not follow.
bool failed(const HttpClient::Result& result) {
  return result.status == 0 || result.failure == HttpClient::Failure::Redirected;
}

std::string replaced(std::string text, char from) {
  std::replace(text.begin(), text.end(), from, ' ');
  return text;
}
}  // namespace

std::string HighScores::highScoresFilePath() { return AppHome::documentsDirectory() + "/HighScoresFile"; }

HighScores::List HighScores::getLocalHighScores() {
  const auto bytes = NSFileManager::defaultManager().contentsAtPath(highScoresFilePath());
  if (!bytes) return {};
  auto unarchiver = NSKeyedUnarchiver::initForReadingWithData(*bytes);
  if (!unarchiver) return {};
  return unarchiver->decodeArrayOfObjectsForKey<HighScoreRecord>(kRootKey).value_or(List{});
}

void HighScores::saveLocalHighScores(const List& list) {
  NSKeyedArchiver archiver;
  archiver.encodeArrayForKey(list, kRootKey);
  NSFileManager::defaultManager().writeFile(highScoresFilePath(), archiver.finishEncoding(), true);
}

HighScores::List HighScores::sortHighScoreDictionaryArray(const List& list) {
  List sorted = list;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return total(*a) > total(*b); });
  return sorted;
}

void HighScores::addNewHighScore(const std::shared_ptr<HighScoreRecord>& record) {
  List list = getLocalHighScores();
  const int score = total(*record);
  const bool full = list.size() >= kListLength;
  if (!full || total(*list[kListLength - 1]) < score) {
    list.push_back(record);
    list = sortHighScoreDictionaryArray(list);
    if (full) list.pop_back();
    saveLocalHighScores(list);
  }
  isLocalStored = true;
}

bool HighScores::setRemoteHighScores() {
  const std::optional<std::string>& player = name;
  const std::string form = "name=" + HttpClient::escape(player.value_or("")) + "&score=" + std::to_string(combinedScore);
  const auto url = serviceURL(std::string(kSubmitPath) + "?" + form);
  NSLog("url string : %s", url.value_or("").c_str());
  HttpClient::Result result;
  if (url) {
    HttpClient::Request request;
    request.method = HttpClient::Method::Post;
    request.url = *url;
    request.body = form;
    request.contentType = "application/x-www-form-urlencoded";
    request.timeout = kTimeout;
    result = send(std::move(request));
  }
  if (failed(result)) {
    isWiFiEnable = false;
    return false;
  }
  std::string text = result.body;
  std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
  Log::write(text);
  NSUserDefaults::standardUserDefaults().setBoolForKey(true, "FIRST_TIME");
  return true;
}

std::optional<HighScores::Tokens> HighScores::getRemoteHighScores() {
  return fetch(std::to_string(static_cast<int>(dateType)), kTimeout);
}

// The all-time list names no time-out of its own: the platform's default applies.
std::optional<HighScores::Tokens> HighScores::getRemoteHighScoresForAll() { return fetch("", 0); }

std::optional<HighScores::Tokens> HighScores::fetch(const std::string& type, double timeout) {
  if (!isWiFiEnable) return std::nullopt;
  auto& defaults = NSUserDefaults::standardUserDefaults();
  const auto playerScore = defaults.integerForKey("PLAYER_SCORE");
  const bool firstTime = defaults.boolForKey("FIRST_TIME");
  const auto url = serviceURL(std::string(kHighScorePath) + "?type=" + type + "&score=" + std::to_string(playerScore));
  HttpClient::Result result;
  if (url) {
    HttpClient::Request request;
    request.url = *url;
    request.timeout = timeout;
    result = send(std::move(request));
  }
  if (failed(result)) {
    UIAlertView::initWithTitle("Network Connection Not Available", "", nullptr, "", {"Ok"})->show();
    isWiFiEnable = false;
    rank = -1;
    return std::nullopt;
  }
  return readReply(result.body, firstTime);
}

HighScores::Tokens HighScores::readReply(std::string_view bytes, bool firstTime) {
  // Replies can be long: their lines are put together directly rather than through printf.
  std::string text = UTF8::isValid(bytes) ? std::string(bytes) : std::string();
  const std::string received = "Xml data received   ->";
  Log::write(received + text);
  text = replaced(replaced(text, ':'), '|');
  Log::write(received + text);
  text = replaced(text, ',');
  Log::write(received + text);

  Tokens tokens;
  tokens.reserve(std::count(text.begin(), text.end(), ' ') + 1);
  std::size_t start = 0;
  for (std::size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1) {
    tokens.push_back(text.substr(start, blank - start));
  }
  tokens.push_back(text.substr(start));
  std::string line;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    line.assign(std::to_string(k)).append(" ==== ").append(tokens[k]);
    Log::write(line);
  }

  if (tokens.size() < 2) {
    rank = -1;
    return {};
  }
  Log::write("String =====" + tokens[1]);
  if (firstTime) {
    rank = PropertyList(tokens[1]).intValue();
    NSUserDefaults::standardUserDefaults().setBoolForKey(true, "FIRST_TIME");
  } else {
    rank = -1;
  }
  tokens.erase(tokens.begin());
  return tokens;
}
