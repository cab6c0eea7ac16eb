// The application bundle: a folder of resources (pictures, property lists, font rules, settings)
// and its Info.plist. Each launch finds it anew, so a folder set for one launch goes with it.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "foundation/PropertyList.h"

class NSBundle {
 public:
  // This launch's bundle.
  static NSBundle& mainBundle();

  // The bundle's folder: $KVORRA_BUNDLE, else found from the program's own place (installed:
  // <prefix>/share/kvorra beside <prefix>/bin; built: the build folder's bundle/), until set.
  std::string resourcePath() const;
  void setResourcePath(std::string path);
  // Whether the folder holds what every launch needs: Info.plist and the font rules.
  bool isComplete() const;
  // Why a launch cannot use it, naming every folder it was looked for in.
  std::string missingReason() const;

  // The full path of resource `name` with extension `type` ("" when `name` has it), if it exists.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;

  // Info.plist as a dictionary (empty when missing or unreadable), read once per resource path.
  const PropertyList& infoDictionary() const;
  // CFBundleIdentifier, or "" when Info.plist has none.
  std::string bundleIdentifier() const;
  const PropertyList* objectForInfoDictionaryKey(const std::string& key) const;

 private:
  friend class LaunchContext;
  NSBundle();

  mutable std::mutex mutex_;  // the refresh thread reads the identifier too
  std::string resourcePath_;
  std::vector<std::string> places_;  // where it was looked for
  mutable std::optional<PropertyList> info_;
};
