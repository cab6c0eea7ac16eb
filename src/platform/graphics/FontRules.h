// The bundle's font rules: the phone's font names resolved by fontconfig to the fonts installed here,
// on one pango font map where 1 point is 1 pixel at scale 1. Internal to the platform's .cpp files.
#pragma once
#include <string>
#include "graphics/UIFont.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

class FontRules {
 public:
  // Loads <bundlePath>/fonts/fonts.conf on top of the system configuration, unless those rules are in place.
  static void install(const std::string& bundlePath);
  // The font map all text goes through, with the main bundle's rules.
  static PangoFontMap* fontMap();
  // Keeps `context` (null at first, owned by the caller) a text context on the current font map, with
  // unhinted metrics so that sizes do not depend on the scale, and says whether it made a new one. A
  // launch keeps its contexts: pango caches font sets and layouts per context, so a text drawn again
  // costs its layout only.
  static bool keepContext(PangoContext*& context);
  // This launch's context for drawing, shared by every canvas. Main thread only.
  static PangoContext* drawingContext();
  // The description the name resolves through; the caller frees it.
  static PangoFontDescription* createDescription(const UIFont& font);
};
