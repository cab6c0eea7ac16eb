// One delivered ad as the ad servers describe it: a text ad (headline, one line, display URL) or an
// image ad (a decoded picture), each with the URL a tap opens.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class UIImage;

struct AdCreative {
  enum class Kind { Text, Image };
  Kind kind = Kind::Text;
  std::string headline;
  std::string line;
  std::string displayUrl;
  std::string imageUrl;  // image ads: where the picture came from
  std::string clickUrl;
  std::shared_ptr<UIImage> image;  // image ads, once decoded

  // Reads the "ad" object of a reply; nothing, with `error` set, when it is not what the format says.
  static std::optional<AdCreative> fromJson(const nlohmann::json& ad, std::string& error);
};
