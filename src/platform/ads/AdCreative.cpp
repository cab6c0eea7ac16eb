#include "ads/AdCreative.h"
#include <nlohmann/json.hpp>
#include "foundation/URLOpener.h"

namespace {
// The string under `key`, or nothing when it is missing or not a string.
std::optional<std::string> text(const nlohmann::json& ad, const char* key) {
  auto it = ad.find(key);
  if (it == ad.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}
}  // namespace

std::optional<AdCreative> AdCreative::fromJson(const nlohmann::json& ad, std::string& error) {
  if (!ad.is_object()) {
    error = "\"ad\" is not an object";
    return std::nullopt;
  }
  AdCreative creative;
  const auto kind = text(ad, "kind");
  const auto click = text(ad, "clickUrl");
  // A link the opener would refuse would make a tap that opens nothing.
  if (!click || !URLOpener::isWebLink(*click)) {
    error = "the ad has no http(s) \"clickUrl\"";
    return std::nullopt;
  }
  creative.clickUrl = *click;
  if (kind == "text") {
    const auto headline = text(ad, "headline");
    if (!headline || headline->empty()) {
      error = "the text ad has no \"headline\"";
      return std::nullopt;
    }
    creative.kind = Kind::Text;
    creative.headline = *headline;
    creative.line = text(ad, "line").value_or("");
    creative.displayUrl = text(ad, "displayUrl").value_or("");
    return creative;
  }
  if (kind == "image") {
    const auto image = text(ad, "imageUrl");
    if (!image || !URLOpener::isWebLink(*image)) {
      error = "the image ad has no http(s) \"imageUrl\"";
      return std::nullopt;
    }
    creative.kind = Kind::Image;
    creative.imageUrl = *image;
    return creative;
  }
  error = "the ad's \"kind\" is neither \"text\" nor \"image\"";
  return std::nullopt;
}
