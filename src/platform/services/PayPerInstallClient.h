// The pay-per-install tracking client: reports this installation once to the tracking service at
// the host of the "install.host" setting and answers with a notification on the main loop.
#pragma once
#include <cstddef>
#include <string>

class PayPerInstallClient {
 public:
  // Posted through the default notification centre, on the main run loop.
  static constexpr const char* kConnectSuccessNotification = "TJC_Connect_Success";
  static constexpr const char* kConnectFailedNotification = "TJC_Connect_Failed";
  static constexpr double kTimeout = 15;
  // The service's answer is a short XML document; a longer one counts as not confirmed.
  static constexpr std::size_t kMaxReplyBytes = 64 << 10;

  static PayPerInstallClient& shared();

  // Returns at once. POSTs app id, version and this installation's identifier to
  // http://<install.host>/connect, with the password only as HTTP Basic authentication. The
  // success notification follows when the service confirms, the failure notification otherwise;
  // with no host set nothing is sent and nothing is posted. A redirect is not followed: it counts as
  // not confirmed.
  void requestConnect(const std::string& appId, const std::string& version, const std::string& password);

  // The identifier sent as "udid": 40 hex digits derived one-way from /etc/machine-id, so the
  // machine id itself never leaves the machine; empty when that file cannot be read.
  std::string udid();

 private:
  friend class LaunchContext;
  PayPerInstallClient() = default;
};
