/* The launch benchmark's anchor: a trivial program that loads SDL2, cairo and pango and draws one
   text frame at the window's size (640 x 960 pixels), then shows it to SDL as a surface. */
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

int main(void) {
  if (SDL_Init(0) != 0) return 1;
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
  cairo_t* cr = cairo_create(frame);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_scale(cr, 2, 2);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 17");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "Press START to begin.", -1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 20, 200);
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(frame);
  SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(frame), 640, 960, 32,
                                                          cairo_image_surface_get_stride(frame),
                                                          SDL_PIXELFORMAT_ARGB8888);
  const int drawn = shown != NULL;
  SDL_FreeSurface(shown);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(frame);
  SDL_Quit();
  return drawn ? 0 : 1;
}
