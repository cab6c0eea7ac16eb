// One text laid out by pango in a font, wrapped at word boundaries into a width (0: one line).
// Shared by text measurement and drawing so that both agree. Internal to the platform's .cpp files.
#pragma once
#include <string>
#include "graphics/Canvas.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

class TextLayout {
 public:
  TextLayout(PangoContext* context, const std::string& text, const UIFont& font, CGFloat width,
             UITextAlignment alignment = UITextAlignment::Left);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // What tells one layout from another, for keeping them.
  static std::string keyOf(const std::string& text, const UIFont& font, CGFloat width, UITextAlignment alignment);

  // The extent of the laid-out lines, rounded up to whole points.
  CGSize size() const;
  PangoLayout* layout() const { return layout_; }

 private:
  PangoLayout* layout_;
};
