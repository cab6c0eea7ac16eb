// The application bundle: a folder of resources (pictures, property lists, font rules, settings).
#pragma once
#include <optional>
#include <string>

class NSBundle {
 public:
  static NSBundle& mainBundle();

  // The bundle's folder; the host sets it at start-up (default: the build's bundle folder).
  const std::string& resourcePath() const { return resourcePath_; }
  void setResourcePath(std::string path) { resourcePath_ = std::move(path); }

  // The full path of resource `name` with extension `type` ("" when `name` has it), if it exists.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;

 private:
  std::string resourcePath_;
};
