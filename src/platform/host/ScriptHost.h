// `kvorra --headless --script FILE`: runs the application in virtual time, one command per line.
// Blank lines and lines starting with # are skipped; JSON answers go to standard output, one line each.
#pragma once
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include "host/AppSession.h"

class ScriptHost {
 public:
  // A command's handler gets the text after the command word; it throws ScriptError when it fails.
  using Command = std::function<void(const std::string& arguments)>;

  ScriptHost(AppSession& session, std::ostream& out);

  // Runs the script; returns the process exit status (1 after a failed command, which is reported
  // on standard error with its line number).
  int run(std::istream& script);
  void addCommand(const std::string& name, Command command);

 private:
  void registerCommands();

  AppSession& session_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  bool quit_ = false;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
