#include "graphics/TextMetrics.h"
#include <pango/pango.h>
#include <unordered_map>
#include "graphics/FontRules.h"
#include "graphics/TextLayout.h"

CGSize TextMetrics::sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  static PangoContext* context = FontRules::createContext();
  // Labels measure the same few texts at every frame: laying them out again is most of their cost.
  static std::unordered_map<std::string, CGSize> measured;
  constexpr std::size_t kMostRemembered = 4096;
  std::string key = font.fontName;
  key += '\x1f';
  key += std::to_string(font.pointSize) + (font.bold ? "b" : "") + '\x1f' + std::to_string(maxWidth) + '\x1f' + text;
  if (auto it = measured.find(key); it != measured.end()) return it->second;
  if (measured.size() >= kMostRemembered) measured.clear();
  const CGSize size = TextLayout(context, text, font, maxWidth).size();
  measured.emplace(std::move(key), size);
  return size;
}
