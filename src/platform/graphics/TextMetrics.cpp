#include "graphics/TextMetrics.h"
#include <pango/pango.h>
#include <unordered_map>
#include "foundation/LaunchContext.h"
#include "graphics/FontRules.h"
#include "graphics/TextLayout.h"

namespace {
// Labels measure the same few texts at every frame: laying them out again is most of their cost.
struct MeasuredTexts {
  ~MeasuredTexts() {
    if (context) g_object_unref(context);
  }
  PangoContext* context = nullptr;  // on the font map the sizes were measured with
  std::unordered_map<std::string, CGSize> sizes;
};
}  // namespace

CGSize TextMetrics::sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  auto& measured = LaunchContext::current().part<MeasuredTexts>();
  if (!measured.context || pango_context_get_font_map(measured.context) != FontRules::fontMap()) {
    if (measured.context) g_object_unref(measured.context);
    measured.context = FontRules::createContext();
    measured.sizes.clear();
  }
  constexpr std::size_t kMostRemembered = 4096;
  std::string key = font.fontName;
  key += '\x1f';
  key += std::to_string(font.pointSize) + (font.bold ? "b" : "") + '\x1f' + std::to_string(maxWidth) + '\x1f' + text;
  if (auto it = measured.sizes.find(key); it != measured.sizes.end()) return it->second;
  if (measured.sizes.size() >= kMostRemembered) measured.sizes.clear();
  const CGSize size = TextLayout(measured.context, text, font, maxWidth).size();
  measured.sizes.emplace(std::move(key), size);
  return size;
}
