#include "graphics/TextMetrics.h"
#include <pango/pango.h>
#include "graphics/FontRules.h"
#include "graphics/TextLayout.h"

CGSize TextMetrics::sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth) {
  static PangoContext* context = FontRules::createContext();
  return TextLayout(context, text, font, maxWidth).size();
}
