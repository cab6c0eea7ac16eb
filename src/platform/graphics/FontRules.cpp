#include "graphics/FontRules.h"
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"

namespace {
// Process-wide, not per launch: the map depends only on the bundle's rules and the fonts installed,
// neither of which changes while the program runs, and loading fontconfig's configuration takes
// milliseconds that every launch of a test run would pay again. Nothing of a launch's state is in it
// (its contexts are the launch's), so a relaunch is still a cold start for the application.
std::string installedBundle;
PangoFontMap* installedMap = nullptr;

struct DrawingContext {
  ~DrawingContext() {
    if (context) g_object_unref(context);
  }
  PangoContext* context = nullptr;
};
}  // namespace

void FontRules::install(const std::string& bundlePath) {
  if (installedMap && bundlePath == installedBundle) return;
  const std::string rules = bundlePath + "/fonts/fonts.conf";
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue)) {
    Log::write("Font rules not loaded: " + rules);
  }
  // Made current before pango starts, so that cairo and pango (whose font map initialises fontconfig
  // on a thread of its own), asking for the current configuration, do not load the system's again.
  FcConfigSetCurrent(config);
  if (installedMap) g_object_unref(installedMap);  // contexts made on it keep it while they live
  installedMap = pango_cairo_font_map_new();
  installedBundle = bundlePath;
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(installedMap), config);
  FcConfigDestroy(config);
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(installedMap), 72);
}

PangoFontMap* FontRules::fontMap() {
  install(NSBundle::mainBundle().resourcePath());
  return installedMap;
}

bool FontRules::keepContext(PangoContext*& context) {
  PangoFontMap* map = fontMap();
  if (context && pango_context_get_font_map(context) == map) return false;
  if (context) g_object_unref(context);
  context = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  return true;
}

PangoContext* FontRules::drawingContext() {
  auto& drawing = LaunchContext::current().part<DrawingContext>();
  keepContext(drawing.context);
  return drawing.context;
}

PangoFontDescription* FontRules::createDescription(const UIFont& font) {
  // fontconfig would read "Arial-BoldMT" as family "Arial" with an unknown style: split it here.
  std::string family = font.fontName.empty() ? "Helvetica" : font.fontName;
  bool bold = font.bold;
  if (const auto dash = family.find("-Bold"); dash != std::string::npos && dash > 0) {
    family.resize(dash);
    bold = true;
  }
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family.c_str());
  pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  if (font.italic) pango_font_description_set_style(description, PANGO_STYLE_ITALIC);
  pango_font_description_set_size(description, static_cast<int>(font.pointSize * PANGO_SCALE + 0.5f));
  return description;
}
