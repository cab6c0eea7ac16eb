// Painter: cairo surface, shapes and pango text shared by every art file.
#include "Painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

Rgb hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgb shade(Rgb c, double amount) {
    const double target = amount > 0 ? 1.0 : 0.0;
    const double t = std::fabs(amount);
    return {c.r + (target - c.r) * t, c.g + (target - c.g) * t, c.b + (target - c.b) * t, c.a};
}

Painter::Painter(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Painter::~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Painter::setColor(Rgb c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Painter::roundedRect(double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Painter::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
}

void Painter::polygon(std::initializer_list<Point> points) {
    cairo_new_sub_path(cr_);
    for (const Point& pt : points) cairo_line_to(cr_, pt.x, pt.y);
    cairo_close_path(cr_);
}

void Painter::backdrop(Rgb top, Rgb bottom) { band(0, height_, top, bottom); }

void Painter::band(double y, double h, Rgb top, Rgb bottom) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, y, width_, h);
    fillVertical(top, bottom, y, y + h);
    cairo_new_path(cr_);
}

void Painter::fill(Rgb c) {
    setColor(c);
    cairo_fill_preserve(cr_);
}

void Painter::fillVertical(Rgb top, Rgb bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Painter::fillCylinder(Rgb base, double x0, double x1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgb stops[] = {shade(base, -0.45), shade(base, 0.35), shade(base, -0.5)};
    const double at[] = {0, 0.35, 1};
    for (int i = 0; i < 3; ++i) {
        cairo_pattern_add_color_stop_rgba(p, at[i], stops[i].r, stops[i].g, stops[i].b, stops[i].a);
    }
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Painter::fillRadial(Rgb inner, Rgb outer, double cx, double cy, double radius) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Painter::stroke(Rgb c, double lineWidth) {
    setColor(c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void Painter::layoutText(const std::string& s, double x, double y, double w, double h,
                         const std::string& font, double size, Align align) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    pango_layout_set_text(layout, s.c_str(), -1);
    pango_layout_set_alignment(layout, align == Align::left    ? PANGO_ALIGN_LEFT
                                       : align == Align::right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_CENTER);
    PangoRectangle ink, logical;
    for (;;) {
        PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        if ((logical.width <= w && logical.height <= h * 1.15) || size <= 6) break;
        size *= 0.95;
    }
    double tx = x;
    if (align == Align::center) tx = x + (w - logical.width) / 2.0;
    if (align == Align::right) tx = x + w - logical.width;
    // Centre the ink vertically: looks right for capitals and numbers alike.
    const double ty = y + (h - ink.height) / 2.0 - ink.y;
    cairo_move_to(cr_, tx - logical.x, ty);
    pango_cairo_layout_path(cr_, layout);
    g_object_unref(layout);
}

void Painter::text(const std::string& s, double x, double y, double w, double h, const std::string& font,
                   double size, Rgb color, Align align) {
    cairo_new_path(cr_);
    layoutText(s, x, y, w, h, font, size, align);
    setColor(color);
    cairo_fill(cr_);
}

void Painter::textOutlined(const std::string& s, double x, double y, double w, double h,
                           const std::string& font, double size, Rgb color, Rgb outline,
                           double outlineWidth) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, 1.5, 2.0);
    layoutText(s, x, y, w, h, font, size, Align::center);
    setColor({0, 0, 0, 0.35});
    cairo_set_line_width(cr_, outlineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
    cairo_fill(cr_);
    cairo_restore(cr_);
    layoutText(s, x, y, w, h, font, size, Align::center);
    setColor(outline);
    cairo_set_line_width(cr_, outlineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
    setColor(color);
    cairo_fill(cr_);
}

void Painter::glossy(double x, double y, double w, double h, double radius, Rgb base) {
    cairo_new_path(cr_);
    roundedRect(x, y, w, h, radius);
    fillVertical(shade(base, 0.25), shade(base, -0.25), y, y + h);
    stroke(shade(base, -0.55), 1.0);
    // Shine over the upper half.
    roundedRect(x + 2, y + 1.5, w - 4, h * 0.48, std::max(0.0, radius - 1.5));
    fillVertical({1, 1, 1, 0.55}, {1, 1, 1, 0.08}, y + 1.5, y + h * 0.5);
    cairo_new_path(cr_);
}

void Painter::button(const std::string& caption, Rgb base, bool pressed, double fontSize) {
    const double inset = 1.0;
    const double w = width_ - 2 * inset;
    const double h = height_ - 2 * inset;
    const double radius = 6.0;  // the stretch caps are 6 points
    if (pressed) {
        cairo_new_path(cr_);
        roundedRect(inset, inset, w, h, radius);
        fillVertical(shade(base, -0.45), shade(base, -0.1), inset, inset + h);
        stroke(shade(base, -0.7), 1.0);
    } else {
        glossy(inset, inset, w, h, radius, base);
    }
    const double dy = pressed ? 1.0 : 0.0;
    textOutlined(caption, inset + 6, inset + dy, w - 12, h, "Liberation Sans Bold", fontSize,
                 hex(0xffffff), shade(base, -0.7), 2.5);
}

void Painter::star(double cx, double cy, double outer, double inner, int points, Rgb c) {
    cairo_new_path(cr_);
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr_, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr_);
    fill(c);
    stroke(shade(c, -0.5), 1.0);
}

void Painter::tumbler(const Tumbler& g, double liquidTop, Rgb high, Rgb low,
                      const std::function<void()>& inside) {
    auto outline = [&] {
        cairo_new_path(cr_);
        polygon({{g.cx - g.topHalfWidth, g.top}, {g.cx + g.topHalfWidth, g.top},
                 {g.cx + g.bottomHalfWidth, g.bottom}, {g.cx - g.bottomHalfWidth, g.bottom}});
    };
    outline();
    fill(hex(0xeaf4fa, 0.3));
    cairo_save(cr_);
    cairo_clip(cr_);
    if (liquidTop < g.bottom) {
        cairo_rectangle(cr_, g.cx - g.topHalfWidth - 1, liquidTop, 2 * g.topHalfWidth + 2, g.bottom - liquidTop);
        fillVertical(high, low, liquidTop, g.bottom);
        cairo_new_path(cr_);
    }
    if (inside) inside();
    cairo_restore(cr_);
    outline();
    stroke(hex(0xffffff, 0.95), 2);
    // Shine down the left side.
    cairo_move_to(cr_, g.cx - g.topHalfWidth + 5, g.top + 4);
    cairo_line_to(cr_, g.cx - g.bottomHalfWidth + 4, g.bottom - 6);
    stroke({1, 1, 1, 0.45}, 2.5);
}

void Painter::beerMug(double x, double y, double w, double h, double level) {
    const double bodyW = w * 0.78;
    const double foamH = h * 0.16;
    // Handle.
    cairo_new_path(cr_);
    roundedRect(x + bodyW - w * 0.04, y + h * 0.25, w * 0.26, h * 0.5, w * 0.12);
    stroke(hex(0xdde8ee, 0.95), std::max(2.0, w * 0.07));
    // Glass.
    roundedRect(x, y + foamH * 0.5, bodyW, h - foamH * 0.5, w * 0.08);
    fill(hex(0xeaf4fa, 0.45));
    stroke(hex(0xffffff, 0.9), std::max(1.0, w * 0.03));
    // Beer.
    const double top = y + foamH * 0.5 + (h - foamH * 0.5) * (1.0 - level);
    roundedRect(x + w * 0.05, top, bodyW - w * 0.1, y + h - top - w * 0.05, w * 0.05);
    fillVertical(hex(0xffd24a), hex(0xe08a00), top, y + h);
    cairo_new_path(cr_);
    // Foam.
    if (level > 0.02) {
        const double fy = top;
        for (int i = 0; i < 4; ++i) {
            ellipse(x + bodyW * (0.15 + 0.23 * i), fy, bodyW * 0.17, foamH * 0.6);
        }
        fill(hex(0xfffdf2));
        cairo_new_path(cr_);
    }
    // Glass shine.
    roundedRect(x + w * 0.1, y + h * 0.2, w * 0.07, h * 0.6, w * 0.035);
    fill({1, 1, 1, 0.45});
    cairo_new_path(cr_);
}

void Painter::save(const std::string& dir, const std::string& name) const {
    cairo_surface_flush(surface_);
    const std::string path = dir + "/" + name;
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace art
