// Network reachability: whether this machine has a network connection. A desktop has no carrier
// network, so the status is either none or the local network (what the phone calls Wi-Fi).
#pragma once
#include <mutex>
#include <optional>

class Reachability {
 public:
  static constexpr int kNotReachable = 0;
  static constexpr int kReachableViaCarrierDataNetwork = 1;  // never reported here
  static constexpr int kReachableViaWiFiNetwork = 2;

  static Reachability& sharedReachability();

  // kReachableViaWiFiNetwork when an interface other than loopback is up, running and has an
  // address; kNotReachable otherwise.
  int internetConnectionStatus() const;
  // For tests: the status to report instead of looking; nullopt looks again.
  void setStatusOverride(std::optional<int> status);

 private:
  mutable std::mutex mutex_;
  std::optional<int> override_;
};
