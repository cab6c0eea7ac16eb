#include "ads/AdParams.h"
#include <thread>
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"

namespace {
constexpr double kRemoteTimeout = 30.0;

std::shared_ptr<const PropertyList> dictionaryFromFile(const std::optional<std::string>& path) {
  if (!path) return nullptr;
  auto plist = PropertyList::dictionaryWithContentsOfFile(*path);
  return plist ? std::make_shared<const PropertyList>(std::move(*plist)) : nullptr;
}
}  // namespace

std::string AdParams::cachePath() { return AppHome::documentsDirectory() + "/AdParams.plist"; }

std::shared_ptr<AdParams> AdParams::initp() {
  const std::string path = cachePath();
  std::shared_ptr<AdParams> self(new AdParams());
  self->params = dictionaryFromFile(path);
  if (!self->params) self->params = dictionaryFromFile(NSBundle::mainBundle().pathForResource("AdParams", "plist"));
  if (!self->params) NSLog("* * * Cannot open AdParams.plist * * *");

  // The thread keeps the instance alive; the token lets virtual time wait for the answer.
  std::thread([self, work = RunLoop::main().beginBackgroundWork()] { self->getRemoteParams(*work); }).detach();
  return self;
}

std::optional<PropertyList> AdParams::objectForKey(const std::string& key) const {
  std::shared_ptr<const PropertyList> current;
  {
    std::lock_guard guard(lock_);
    current = params;
  }
  const PropertyList* value = current ? current->objectForKey(key) : nullptr;
  if (!value) return std::nullopt;
  return *value;
}

std::string AdParams::getName() {
  const std::string identifier = NSBundle::mainBundle().bundleIdentifier();
  const auto dot = identifier.rfind('.');
  return dot == std::string::npos ? identifier : identifier.substr(dot + 1);
}

void AdParams::getRemoteParams(const BackgroundWork& work) {
  const std::string path = cachePath();
  const std::string host = Settings::shared().string("ads.paramsHost");
  std::optional<PropertyList> fetched;
  if (!host.empty()) {
    HttpClient::Request request;
    request.url = "http://" + host + "/adparams/" + getName() + ".plist";
    request.timeout = kRemoteTimeout;
    const auto reply = HttpClient::send(request, &work);
    if (reply.ok) fetched = PropertyList::readData(reply.body);
  }
  if (work.cancelled()) return;  // the launch that asked has ended: nothing of it may show in the next
  if (!fetched || !fetched->isDictionary()) {
    NSLog("* * * Cannot get remote AdParams.plist * * *");
    return;
  }
  auto fresh = std::make_shared<const PropertyList>(std::move(*fetched));
  {
    std::lock_guard guard(lock_);
    params = fresh;
  }
  // Replaced atomically rather than deleted and then written: a failed write (a full disk) keeps the
  // last good cache instead of leaving nothing or a truncated file.
  if (!fresh->writeFile(path, PropertyList::Format::XML, true)) {
    NSLog("* * * Error writting AdParams.plist * * *: %s", path.c_str());
  }
}
