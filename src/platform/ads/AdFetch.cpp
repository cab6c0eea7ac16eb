#include "ads/AdFetch.h"
#include <cstdlib>
#include "foundation/BackgroundJob.h"
#include "foundation/Settings.h"
#include "graphics/UIImage.h"
#include "net/HttpClient.h"

namespace {
HttpClient::Result send(const std::string& url, double timeout, BackgroundWork& work) {
  HttpClient::Request request;
  request.url = url;
  request.timeout = timeout;
  request.maxBodyBytes = AdFetch::kMaxBodyBytes;
  return HttpClient::send(request, &work);
}

// The picture's name in view-tree dumps: the last part of its URL's path.
std::string pictureName(const std::string& url) {
  const std::string path = url.substr(0, url.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

// The decoded picture under its URL's name; null when the bytes are no picture.
std::shared_ptr<UIImage> decodePicture(const std::string& bytes, const std::string& name) {
  auto decoded = UIImage::imageWithData(bytes);
  return decoded ? UIImage::imageWithBitmap(decoded->bitmap(), name) : nullptr;
}
}  // namespace

void AdFetch::get(const std::string& url, Completion completion) {
  BackgroundJob::run<Reply>([url, seconds = timeout()](BackgroundWork& work) { return fetch(url, seconds, work); },
                            std::move(completion), [](const std::string& what) { return Reply{what, {}, {}}; });
}

AdFetch::Reply AdFetch::fetch(const std::string& url, double timeout, BackgroundWork& work) {
  Reply reply;
  const auto result = send(url, timeout, work);
  if (!result.ok) {
    reply.error = result.error;
    return reply;
  }
  auto body = nlohmann::json::parse(result.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    reply.error = "the reply is not a JSON object";
    return reply;
  }
  auto ad = body.find("ad");
  if (ad != body.end() && !ad->is_null()) {
    reply.ad = AdCreative::fromJson(*ad, reply.error);
    if (!reply.ad) return reply;
    if (reply.ad->kind == AdCreative::Kind::Image) {
      const auto picture = send(reply.ad->imageUrl, timeout, work);
      if (picture.ok) reply.ad->image = decodePicture(picture.body, pictureName(reply.ad->imageUrl));
      if (!reply.ad->image || reply.ad->image->size().width <= 0 || reply.ad->image->size().height <= 0) {
        reply.error = picture.ok ? "the ad's picture does not decode" : "the ad's picture: " + picture.error;
        reply.ad.reset();
        return reply;
      }
    }
  }
  reply.body = std::move(body);
  return reply;
}

double AdFetch::Reply::number(const char* key, double fallback) const {
  auto it = body.find(key);
  return it != body.end() && it->is_number() && it->get<double>() > 0 ? it->get<double>() : fallback;
}

std::string AdFetch::host(const std::string& settingsKey) { return Settings::shared().string(settingsKey); }

double AdFetch::timeout() {
  const std::string text = Settings::shared().string("ads.timeout");
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && seconds > 0 ? seconds : kDefaultTimeout;
}
