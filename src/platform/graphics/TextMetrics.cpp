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

// This launch's measuring context, on the current font map; a new font map forgets the sizes.
MeasuredTexts& measuredTexts() {
  auto& measured = LaunchContext::current().part<MeasuredTexts>();
  if (FontRules::keepContext(measured.context)) measured.sizes.clear();
  return measured;
}
}  // namespace

TextMetrics::FontMetrics TextMetrics::metricsOf(const UIFont& font) {
  PangoContext* context = measuredTexts().context;
  PangoFontDescription* description = FontRules::createDescription(font);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
  pango_font_description_free(description);
  FontMetrics out;
  out.ascent = static_cast<CGFloat>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
  out.descent = static_cast<CGFloat>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
  const int height = pango_font_metrics_get_height(metrics);
  out.lineHeight = height > 0 ? static_cast<CGFloat>(height) / PANGO_SCALE : out.ascent + out.descent;
  pango_font_metrics_unref(metrics);
  // Pango has no x-height: the ink height of an "x".
  TextLayout x(context, "x", font, 0);
  PangoRectangle ink;
  pango_layout_get_extents(x.layout(), &ink, nullptr);
  out.xHeight = static_cast<CGFloat>(ink.height) / PANGO_SCALE;
  return out;
}

CGSize TextMetrics::sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  auto& measured = measuredTexts();
  constexpr std::size_t kMostRemembered = 4096;
  std::string key = TextLayout::keyOf(text, font, maxWidth, UITextAlignment::Left);
  if (auto it = measured.sizes.find(key); it != measured.sizes.end()) return it->second;
  if (measured.sizes.size() >= kMostRemembered) measured.sizes.clear();
  const CGSize size = TextLayout(measured.context, text, font, maxWidth).size();
  measured.sizes.emplace(std::move(key), size);
  return size;
}
