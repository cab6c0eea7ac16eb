// Process-wide values the application lets the hosts show (the script host's `show globals`). The
// application registers its one provider as the program starts, as a class registers in the
// ClassRegistry: which values there are is fixed for the program, what they hold is the launch's.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class InspectableState {
 public:
  using Value = std::variant<std::nullptr_t, bool, int, std::string>;
  using Provider = std::function<std::vector<std::pair<std::string, Value>>()>;

  struct Registration {
    explicit Registration(Provider provider) { provider_() = std::move(provider); }
  };
  static std::vector<std::pair<std::string, Value>> globals() {
    return provider_() ? provider_()() : std::vector<std::pair<std::string, Value>>{};
  }

 private:
  static Provider& provider_() {
    static Provider provider;
    return provider;
  }
};
