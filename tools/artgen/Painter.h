// Painter: one picture being drawn with cairo and pango, plus the few shapes the art files share.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace art {

struct Rgb {
    double r, g, b, a = 1.0;
};

// 0xRRGGBB to a colour.
Rgb hex(unsigned rgb, double alpha = 1.0);
// The colour moved toward white (amount > 0) or black (amount < 0), amount in -1..1.
Rgb shade(Rgb c, double amount);

enum class Align { left, center, right };

class Painter {
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void setColor(Rgb c);
    // Paths.
    void roundedRect(double x, double y, double w, double h, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    // A closed polygon through the points, as a new sub-path.
    struct Point {
        double x, y;
    };
    void polygon(std::initializer_list<Point> points);
    // The whole picture as a vertical gradient.
    void backdrop(Rgb top, Rgb bottom);
    // A full-width strip from y to y + h, a vertical gradient.
    void band(double y, double h, Rgb top, Rgb bottom);

    // Fills of the current path (the path is kept for a following stroke).
    void fill(Rgb c);
    void fillVertical(Rgb top, Rgb bottom, double y0, double y1);
    // Left to right: dark edges and a light band, as on a cylinder.
    void fillCylinder(Rgb base, double x0, double x1);
    void fillRadial(Rgb inner, Rgb outer, double cx, double cy, double radius);
    void stroke(Rgb c, double lineWidth);

    // Text in the box (x, y, w, h), vertically centred; the size shrinks until the text fits the box.
    // font is a pango family with optional style, e.g. "Liberation Sans Bold".
    void text(const std::string& s, double x, double y, double w, double h, const std::string& font,
              double size, Rgb color, Align align = Align::center);
    // The same with a dark outline and a soft drop shadow, for titles on busy backgrounds.
    void textOutlined(const std::string& s, double x, double y, double w, double h,
                      const std::string& font, double size, Rgb color, Rgb outline, double outlineWidth);

    // A glossy pill/button: vertical gradient, a lighter shine on the upper half, a darker rim.
    void glossy(double x, double y, double w, double h, double radius, Rgb base);
    // The whole picture as a glossy button with a caption; `pressed` is the darker, sunken look.
    void button(const std::string& caption, Rgb base, bool pressed, double fontSize);
    // A small star with `points` tips.
    void star(double cx, double cy, double outer, double inner, int points, Rgb c);
    // A clear tapered glass (the top wider or narrower than the bottom) with liquid from liquidTop
    // down; `inside` draws more, clipped to the glass (foam, bubbles), before the rim is stroked.
    struct Tumbler {
        double cx, top, bottom, topHalfWidth, bottomHalfWidth;
    };
    void tumbler(const Tumbler& g, double liquidTop, Rgb high, Rgb low,
                 const std::function<void()>& inside = {});
    // Beer: a glass mug at (x, y) of size (w, h), filled to `level` (0..1) with foam on top.
    void beerMug(double x, double y, double w, double h, double level);

    // Writes the picture as dir/name; throws on failure.
    void save(const std::string& dir, const std::string& name) const;

private:
    void layoutText(const std::string& s, double x, double y, double w, double h, const std::string& font,
                    double size, Align align);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace art
