#include "support/PhotoFolder.h"
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <fstream>

void PhotoFolder::stamp(const std::string& file) {
  const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(file, base + std::chrono::minutes(++count_));
}

std::string PhotoFolder::addPNG(const std::string& name, int width, int height, std::uint32_t rgb) {
  const std::string file = dir_.file(name);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  stamp(file);
  return file;
}

std::string PhotoFolder::addJPEG(const std::string& name, int width, int height, std::uint32_t rgb) {
  const std::string file = dir_.file(name);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, (rgb << 8) | 0xff);
  gdk_pixbuf_save(pixbuf, file.c_str(), "jpeg", nullptr, "quality", "90", nullptr);
  g_object_unref(pixbuf);
  stamp(file);
  return file;
}

std::string PhotoFolder::addFile(const std::string& name, const std::string& bytes) {
  const std::string file = dir_.file(name);
  std::ofstream(file, std::ios::binary) << bytes;
  stamp(file);
  return file;
}
