// The ad parameters: a property-list dictionary that steers the banner's networks. The local copy
// (cached, else the bundle's) is read at creation; one refresh per launch fetches and reads the
// server's copy on a background thread, then swaps it in on the main loop and caches it for the next
// launch.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include "foundation/PropertyList.h"

class BackgroundWork;

class AdParams : public std::enable_shared_from_this<AdParams> {
 public:
  // Loads the local copy, starts the refresh and returns at once.
  static std::shared_ptr<AdParams> initp();

  // The current dictionary's value for `key`; nothing without a dictionary or such a key.
  std::optional<PropertyList> objectForKey(const std::string& key) const;
  std::optional<PropertyList> getSerial() const { return objectForKey("Serial"); }
  // The bundle identifier's last dot-separated component (the whole identifier when it has no dot).
  static std::string getName();

 private:
  AdParams() = default;
  static std::string cachePath();
  // On its own thread: the server's dictionary, or nothing. Gives up when the launch ends.
  static std::optional<PropertyList> getRemoteParams(BackgroundWork& work);
  // On the main loop: swaps in and caches what the refresh brought, or logs that it brought nothing.
  void refreshed(const std::optional<PropertyList>& fetched);

  std::shared_ptr<const PropertyList> params;
};
