#include "graphics/TextLayout.h"
#include <pango/pango.h>
#include "graphics/FontRules.h"

TextLayout::TextLayout(PangoContext* context, const std::string& text, const UIFont& font, CGFloat width,
                       UITextAlignment alignment)
    : layout_(pango_layout_new(context)) {
  PangoFontDescription* description = FontRules::createDescription(font);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  if (width > 0) {
    pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
    // A word longer than the width breaks between characters, as the phone's word wrap does.
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout_, alignment == UITextAlignment::Center  ? PANGO_ALIGN_CENTER
                                      : alignment == UITextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                            : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
}

std::string TextLayout::keyOf(const std::string& text, const UIFont& font, CGFloat width, UITextAlignment alignment) {
  std::string key = font.fontName;
  key += '\x1f';
  // The sizes go in as their bytes: formatting floats would cost more than the look-up saves.
  key.append(reinterpret_cast<const char*>(&font.pointSize), sizeof font.pointSize);
  key.append(reinterpret_cast<const char*>(&width), sizeof width);
  key += font.bold ? 'b' : '-';
  key += font.italic ? 'i' : '-';
  key += static_cast<char>('0' + static_cast<int>(alignment));
  key += text;
  return key;
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

CGSize TextLayout::size() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return {std::ceil(static_cast<CGFloat>(logical.width) / PANGO_SCALE),
          std::ceil(static_cast<CGFloat>(logical.height) / PANGO_SCALE)};
}
