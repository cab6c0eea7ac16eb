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
#include "foundation/StringFormat.h"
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

// The submission's reply as one console line, decoded as ASCII (other bytes as "?"), with control
// characters and the backslash escaped and a long reply cut, its full length said.
std::string loggedReply(std::string_view reply) {
  constexpr std::size_t kShown = 1000;
  std::string line;
  for (const unsigned char c : reply.substr(0, kShown)) {
    if (c >= 0x80) {
      line += '?';
    } else if (c < 0x20 || c == 0x7F || c == '\\') {
      line += stringWithFormat("\\x%02x", c);
    } else {
      line += static_cast<char>(c);
    }
  }
  if (reply.size() > kShown) line += stringWithFormat("... (%zu bytes in all)", reply.size());
  return line;
}

std::string replaced(std::string text, char from) {
  std::replace(text.begin(), text.end(), from, ' ');
  return text;
}
}  // namespace

std::string HighScores::highScoresFilePath() { return AppHome::documentsDirectory() + "/HighScoresFile"; }

std::optional<HighScores::List> HighScores::readArchive() {
  const std::string path = highScoresFilePath();
  auto& files = NSFileManager::defaultManager();
  if (!files.fileExistsAtPath(path)) return List{};
  const auto bytes = files.contentsAtPath(path);
  auto unarchiver = bytes ? NSKeyedUnarchiver::initForReadingWithData(*bytes) : std::nullopt;
  if (!unarchiver) return std::nullopt;
  return unarchiver->decodeArrayOfObjectsForKey<HighScoreRecord>(kRootKey);
}

bool HighScores::moveArchiveAside() {
  std::string why;
  if (!NSFileManager::defaultManager().moveItemAtPath(highScoresFilePath(), highScoresFilePath() + ".unreadable", &why)) {
    NSLog("Cannot save the high scores: the unreadable HighScoresFile cannot be moved aside: %s", why.c_str());
    return false;
  }
  NSLog("Cannot read the high scores: HighScoresFile moved aside to HighScoresFile.unreadable");
  return true;
}

HighScores::List HighScores::getLocalHighScores() { return readArchive().value_or(List{}); }

void HighScores::saveLocalHighScores(const List& list) {
  NSKeyedArchiver archiver;
  archiver.encodeArrayForKey(list, kRootKey);
  std::string why;
  if (!NSFileManager::defaultManager().writeFile(highScoresFilePath(), archiver.finishEncoding(), true, &why)) {
    NSLog("Cannot save the high scores: %s", why.c_str());
  }
}

HighScores::List HighScores::sortHighScoreDictionaryArray(const List& list) {
  List sorted = list;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return total(*a) > total(*b); });
  return sorted;
}

void HighScores::addNewHighScore(const std::shared_ptr<HighScoreRecord>& record) {
  const auto stored = readArchive();
  // No archive is replaced by one that lost its entries: one that cannot be read is kept aside.
  const bool writable = stored || moveArchiveAside();
  List list = stored.value_or(List{});
  const int score = total(*record);
  if (list.size() < kListLength || total(*list[kListLength - 1]) < score) {
    list.push_back(record);
    list = sortHighScoreDictionaryArray(list);
    // Other writers' files may hold more than ten.
    if (list.size() > kListLength) list.resize(kListLength);
    if (writable) saveLocalHighScores(list);
  }
  isLocalStored = true;
}

bool HighScores::setRemoteHighScores() {
  const std::optional<std::string>& player = name;
  const std::string form = "name=" + HttpClient::escape(player.value_or("")) + "&score=" + std::to_string(combinedScore);
  const auto url = serviceURL(std::string(kSubmitPath) + "?" + form);
  NSLog("url string : %s", url ? url->c_str() : "(no score host is set)");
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
  Log::write(loggedReply(result.body));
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
