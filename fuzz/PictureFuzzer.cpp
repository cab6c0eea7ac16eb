// Any bytes as a downloaded picture (an ad's, a page's) or a photo: it decodes to a picture with
// pixels, or to nothing, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "graphics/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = UIImage::imageWithData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (image && (image->size().width <= 0 || image->size().height <= 0)) std::abort();
  return 0;
}
