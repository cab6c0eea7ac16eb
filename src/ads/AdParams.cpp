#include "ads/AdParams.h"
#include "foundation/AppHome.h"
#include "foundation/BackgroundJob.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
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

  // The refresh keeps the instance alive; its work lets virtual time wait for the answer.
  BackgroundJob::run<std::optional<PropertyList>>(
      getRemoteParams, [self](const std::optional<PropertyList>& fetched) { self->refreshed(fetched); },
      [](const std::string&) { return std::nullopt; });
  return self;
}

std::optional<PropertyList> AdParams::objectForKey(const std::string& key) const {
  const PropertyList* value = params ? params->objectForKey(key) : nullptr;
  if (!value) return std::nullopt;
  return *value;
}

std::string AdParams::getName() {
  const std::string identifier = NSBundle::mainBundle().bundleIdentifier();
  const auto dot = identifier.rfind('.');
  return dot == std::string::npos ? identifier : identifier.substr(dot + 1);
}

std::optional<PropertyList> AdParams::getRemoteParams(BackgroundWork& work) {
  const std::string host = Settings::shared().string("ads.paramsHost");
  if (host.empty()) return std::nullopt;
  HttpClient::Request request;
  request.url = "http://" + host + "/adparams/" + getName() + ".plist";
  request.timeout = kRemoteTimeout;
  request.maxBodyBytes = PropertyList::kMaxBytes;  // as much as the reader takes
  const auto reply = HttpClient::send(request, &work);
  return reply.ok ? PropertyList::readData(reply.body) : std::nullopt;
}

void AdParams::refreshed(const std::optional<PropertyList>& fetched) {
  if (!fetched || !fetched->isDictionary()) {
    NSLog("* * * Cannot get remote AdParams.plist * * *");
    return;
  }
  params = std::make_shared<const PropertyList>(*fetched);
  // Replaced atomically rather than deleted and then written: a failed write (a full disk) keeps the
  // last good cache instead of leaving nothing or a truncated file.
  const std::string path = cachePath();
  if (!params->writeFile(path, PropertyList::Format::XML, true)) {
    NSLog("* * * Error writting AdParams.plist * * *: %s", path.c_str());
  }
}
