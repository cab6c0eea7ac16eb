// Classes made from their names, as the phone makes the application delegate from its class name.
// A class registers itself with a static ClassRegistry<Base>::Entry in its own source file.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

template <class Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Base>()>;

  struct Entry {
    Entry(const std::string& name, Factory factory) { factories()[name] = std::move(factory); }
  };

  // A new instance of the class registered under `name`, or null.
  static std::shared_ptr<Base> make(const std::string& name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : it->second();
  }

  static bool exists(const std::string& name) { return factories().count(name) != 0; }

  static std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const auto& [name, factory] : factories()) result.push_back(name);
    return result;
  }

 private:
  static std::map<std::string, Factory>& factories() {
    static std::map<std::string, Factory> map;
    return map;
  }
};
