#include "net/Reachability.h"
#include "foundation/LaunchContext.h"
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
bool usableAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) return true;
  if (address->sa_family != AF_INET6) return false;
  // Every interface has an IPv6 link-local address as soon as it is up: it shows no network.
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}
}  // namespace

Reachability& Reachability::sharedReachability() { return LaunchContext::current().part<Reachability>(); }

int Reachability::internetConnectionStatus() const {
  {
    std::lock_guard lock(mutex_);
    if (override_) return *override_;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return kNotReachable;
  int status = kNotReachable;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && usableAddress(entry->ifa_addr)) {
      status = kReachableViaWiFiNetwork;
      break;
    }
  }
  freeifaddrs(list);
  return status;
}

void Reachability::setStatusOverride(std::optional<int> status) {
  std::lock_guard lock(mutex_);
  override_ = status;
}
