#include "graphics/TextMetrics.h"
#include <pango/pango.h>
#include <unordered_map>
#include "graphics/FontRules.h"
#include "graphics/TextLayout.h"

namespace {
PangoContext* measuringContext() {
  static PangoContext* context = FontRules::createContext();
  return context;
}
}  // namespace

TextMetrics::FontMetrics TextMetrics::metricsOf(const UIFont& font) {
  PangoFontDescription* description = FontRules::createDescription(font);
  PangoFontMetrics* metrics = pango_context_get_metrics(measuringContext(), description, nullptr);
  pango_font_description_free(description);
  FontMetrics out;
  out.ascent = static_cast<CGFloat>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
  out.descent = static_cast<CGFloat>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
  const int height = pango_font_metrics_get_height(metrics);
  out.lineHeight = height > 0 ? static_cast<CGFloat>(height) / PANGO_SCALE : out.ascent + out.descent;
  pango_font_metrics_unref(metrics);
  // Pango has no x-height: the ink height of an "x".
  TextLayout x(measuringContext(), "x", font, 0);
  PangoRectangle ink;
  pango_layout_get_extents(x.layout(), &ink, nullptr);
  out.xHeight = static_cast<CGFloat>(ink.height) / PANGO_SCALE;
  return out;
}

CGSize TextMetrics::sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  PangoContext* context = measuringContext();
  // Labels measure the same few texts at every frame: laying them out again is most of their cost.
  static std::unordered_map<std::string, CGSize> measured;
  constexpr std::size_t kMostRemembered = 4096;
  std::string key = font.fontName;
  key += '\x1f';
  // The sizes go in as their bytes: formatting floats would cost more than the look-up saves.
  key.append(reinterpret_cast<const char*>(&font.pointSize), sizeof font.pointSize);
  key.append(reinterpret_cast<const char*>(&maxWidth), sizeof maxWidth);
  key += font.bold ? 'b' : '-';
  key += font.italic ? 'i' : '-';
  key += text;
  if (auto it = measured.find(key); it != measured.end()) return it->second;
  if (measured.size() >= kMostRemembered) measured.clear();
  const CGSize size = TextLayout(context, text, font, maxWidth).size();
  measured.emplace(std::move(key), size);
  return size;
}
