#include "host/ScriptHost.h"
#include <filesystem>
#include <iostream>
#include <sstream>
#include "graphics/FrameBuffer.h"
#include "services/PictureCaptureSource.h"

namespace {
std::vector<double> numbers(const std::string& arguments, std::size_t count, const char* usage) {
  std::istringstream in(arguments);
  std::vector<double> values;
  double v;
  while (in >> v) values.push_back(v);
  in.clear();
  std::string rest;
  if (values.size() != count || (in >> rest)) throw ScriptError(std::string("usage: ") + usage);
  return values;
}

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}
constexpr double kMaxWait = 86400;
}  // namespace

ScriptHost::ScriptHost(AppSession& session, std::ostream& out) : session_(session), out_(out) { registerCommands(); }

void ScriptHost::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void ScriptHost::registerCommands() {
  addCommand("wait", [this](const std::string& a) {
    const double seconds = numbers(a, 1, "wait S")[0];
    if (!(seconds >= 0)) throw ScriptError("wait takes a non-negative number of seconds");
    // Virtual time still runs every timer on the way: a bound keeps one command from running for ever.
    if (seconds > kMaxWait) throw ScriptError("wait takes at most 86400 seconds (one day) per command");
    session_.advance(seconds);
  });
  const auto touchCommand = [this](UITouchPhase phase, const char* usage) {
    return [this, phase, usage](const std::string& a) {
      const auto v = numbers(a, 2, usage);
      session_.touch(phase, CGPointMake(static_cast<CGFloat>(v[0]), static_cast<CGFloat>(v[1])));
    };
  };
  addCommand("down", touchCommand(UITouchPhase::Began, "down X Y"));
  addCommand("move", touchCommand(UITouchPhase::Moved, "move X Y"));
  addCommand("up", touchCommand(UITouchPhase::Ended, "up X Y"));
  addCommand("tap", [this](const std::string& a) {
    const auto v = numbers(a, 2, "tap X Y");
    session_.tap(CGPointMake(static_cast<CGFloat>(v[0]), static_cast<CGFloat>(v[1])));
  });
  addCommand("tilt", [this](const std::string& a) {
    const auto v = numbers(a, 3, "tilt X Y Z");
    session_.tilt(v[0], v[1], v[2]);
  });
  addCommand("alert", [this](const std::string& title) {
    if (!session_.frontmostAlert()) throw ScriptError("no alert is shown");
    if (!session_.tapAlertButton(title)) throw ScriptError("the alert has no button \"" + title + "\"");
  });
  addCommand("shot", [this](const std::string& file) {
    if (file.empty()) throw ScriptError("usage: shot FILE");
    if (!session_.compose().writePNG(file)) throw ScriptError("cannot write " + file);
  });
  addCommand("show", [this](const std::string& what) {
    nlohmann::json answer;
    if (what == "alert") {
      answer = session_.describeAlert();
    } else if (what == "tree") {
      answer = session_.describeTree();
    } else if (what == "nav") {
      answer = session_.describeNavigation();
    } else if (what == "globals") {
      answer = session_.describeGlobals();
    } else if (what == "console") {
      answer = session_.takeConsole();
    } else if (what == "defaults") {
      answer = session_.describeDefaults();
    } else if (what == "opened") {
      answer = session_.takeOpenedURLs();
    } else {
      throw ScriptError("usage: show alert|tree|nav|globals|defaults|console|opened");
    }
    out_ << answer.dump() << std::endl;
  });
  addCommand("open", [this](const std::string& className) { session_.openScreen(className); });
  // The text as written, or a JSON string in double quotes (to keep blanks at its ends).
  addCommand("type", [this](const std::string& a) {
    std::string text = a;
    if (!a.empty() && a.front() == '"') {
      try {
        text = nlohmann::json::parse(a).get<std::string>();
      } catch (const nlohmann::json::exception&) {
        throw ScriptError("type takes plain text or one JSON string");
      }
    }
    if (!session_.type(text)) throw ScriptError("no text field has the keyboard");
  });
  addCommand("key", [this](const std::string& key) {
    if (key != "return") throw ScriptError("usage: key return");
    if (!session_.pressKey(UIKey::Return)) throw ScriptError("no text field has the keyboard");
  });
  // The synthetic microphone's level in dBFS, or "off": no audio input from now on.
  addCommand("mic", [this](const std::string& a) {
    if (a == "off") {
      session_.setAudioInput(nullptr);
    } else {
      session_.setMicrophoneLevel(numbers(a, 1, "mic DB|off")[0]);
    }
  });
  // A camera whose every frame is the picture FILE, or "off": no camera from now on.
  addCommand("camera", [this](const std::string& a) {
    if (a.empty()) throw ScriptError("usage: camera FILE|off");
    if (a != "off" && !std::filesystem::is_regular_file(a)) throw ScriptError("no picture file " + a);
    session_.setCamera(a == "off" ? nullptr : std::make_shared<PictureCaptureSource>(a));
  });
  addCommand("photos", [this](const std::string& dir) {
    if (dir.empty()) throw ScriptError("usage: photos DIR");
    session_.setPhotosFolder(dir);
  });
  addCommand("route", [this](const std::string& a) {
    session_.postRouteChange(static_cast<std::int32_t>(numbers(a, 1, "route REASON")[0]));
  });
  addCommand("interrupt", [this](const std::string& a) {
    if (a == "begin") {
      session_.beginInterruption();
    } else if (a == "end") {
      session_.endInterruption();
    } else {
      throw ScriptError("usage: interrupt begin|end");
    }
  });
  addCommand("relaunch", [this](const std::string&) { session_.relaunch(); });
  addCommand("quit", [this](const std::string&) {
    session_.terminate();
    quit_ = true;
  });
}

int ScriptHost::run(std::istream& script) {
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(script, line)) {
    ++number;
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const auto space = text.find(' ');
    const std::string word = text.substr(0, space);
    const std::string arguments = space == std::string::npos ? "" : trimmed(text.substr(space + 1));
    auto it = commands_.find(word);
    try {
      if (it == commands_.end()) throw ScriptError("unknown command \"" + word + "\"");
      it->second(arguments);
    } catch (const std::exception& error) {
      std::cerr << "script line " << number << ": " << text << ": " << error.what() << std::endl;
      return 1;
    }
  }
  if (session_.isRunning()) session_.terminate();
  return 0;
}
