#include "services/PayPerInstallClient.h"
#include "foundation/LaunchContext.h"
#include <glib.h>
#include <memory>
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"

namespace {
// The service's answer when it has recorded the installation.
bool confirmed(const HttpClient::Result& result) {
  return result.status == 200 && result.body.find("<Success>true</Success>") != std::string::npos;
}
}  // namespace

PayPerInstallClient& PayPerInstallClient::shared() { return LaunchContext::current().part<PayPerInstallClient>(); }

void PayPerInstallClient::requestConnect(const std::string& appId, const std::string& version,
                                         const std::string& password) {
  const std::string host = Settings::shared().string("install.host");
  if (host.empty()) return;
  HttpClient::Request request;
  request.method = HttpClient::Method::Post;
  request.url = "http://" + host + "/connect";
  request.contentType = "application/x-www-form-urlencoded";
  request.body = "app_id=" + HttpClient::escape(appId) + "&app_version=" + HttpClient::escape(version) +
                 "&udid=" + HttpClient::escape(udid());
  request.timeout = kTimeout;
  request.maxBodyBytes = kMaxReplyBytes;
  request.user = appId;
  request.password = password;
  HttpClient::sendAsync(std::move(request), [](const HttpClient::Result& result) {
    NSNotificationCenter::defaultCenter().postNotificationName(confirmed(result) ? kConnectSuccessNotification
                                                                                 : kConnectFailedNotification);
  });
}

std::string PayPerInstallClient::udid() {
  const auto contents = NSFileManager::defaultManager().contentsAtPath("/etc/machine-id");
  if (!contents) return "";
  std::string machineId = *contents;
  while (!machineId.empty() && (machineId.back() == '\n' || machineId.back() == ' ')) machineId.pop_back();
  if (machineId.empty()) return "";
  // Keyed by the machine id and specific to this application, as systemd advises for its id.
  std::unique_ptr<gchar, decltype(&g_free)> digest(
      g_compute_hmac_for_string(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(machineId.data()),
                                machineId.size(), "kvorra install report", -1),
      g_free);
  return std::string(digest.get()).substr(0, 40);
}
