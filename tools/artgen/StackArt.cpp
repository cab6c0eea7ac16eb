// Pictures of the stacking game. The base background is centred at (160, 220) with the floor on its
// counter at y 440; four copies of the upper background stack above it, 480 points apart, so the
// upper one tiles seamlessly with itself and with the base's top edge.
//
// | name                 | size    | where it is used                                        |
// |----------------------|---------|---------------------------------------------------------|
// | verorez_bg.png       | 320x480 | base background, parent of the floor and the objects     |
// | verorez_bg1.png      | 320x480 | the four upper backgrounds (night sky)                   |
// | floor.png            | 20x8    | the sliding floor (a coaster) under the base can         |
// | can1.png .. can3.png | 30x50   | cans, one of the three picked at random                  |
// | shotglass.png        | 26x32   | shot glasses                                             |
// | lime.png             | 31x16   | lime slices, flat side down                              |
// | score_blank+10.png   | 95x93   | bonus flash for a can, in the frame (160, 220, 95, 93)   |
// | score_blank+30.png   | 95x93   | bonus flash for a shot glass                             |
// | score_blank+50.png   | 95x93   | bonus flash for a lime                                   |
#include "ArtSets.h"
#include "Painter.h"
#include "Scatter.h"

#include <cmath>
#include <string>

namespace art {
namespace {

const Rgb kSky = hex(0x0d1a3f);

void stars(Painter& p, unsigned seed, double y0, double y1) {
    Scatter s(seed);
    for (int i = 0; i < 60; ++i) {
        const double x = s.next(320);
        const double y = y0 + s.next(y1 - y0);
        const double r = 0.6 + s.next(1.5);
        p.ellipse(x, y, r, r);
        p.fill({1, 1, 0.9, 0.5 + s.next(0.5)});
        cairo_new_path(p.cr());
    }
}

void baseBackground(const std::string& dir) {
    Painter p(320, 480);
    cairo_t* cr = p.cr();
    p.backdrop(kSky, hex(0x5a2a6a));
    stars(p, 5, 0, 200);
    // Moon and a skyline behind the bar.
    p.ellipse(255, 120, 26, 26);
    p.fillRadial(hex(0xfffbe0), hex(0xf0d890), 248, 112, 30);
    cairo_new_path(cr);
    const double heights[] = {90, 130, 70, 160, 110, 80, 140, 100};
    for (int i = 0; i < 8; ++i) {
        const double h = heights[i];
        cairo_rectangle(cr, i * 40, 440 - h, 38, h);
        p.fill(hex(0x1a1030));
        cairo_new_path(cr);
        for (int w = 0; w < static_cast<int>(h / 24); ++w) {
            cairo_rectangle(cr, i * 40 + 8 + (w % 2) * 14, 440 - h + 10 + w * 22, 8, 10);
        }
        p.fill(hex(0xffd84a, 0.7));
        cairo_new_path(cr);
    }
    // The counter.
    p.band(444, 36, hex(0xb0743a), hex(0x5a3010));
    p.band(444, 4, hex(0xe0a868), hex(0xe0a868));
    p.save(dir, "verorez_bg.png");
}

void upperBackground(const std::string& dir) {
    Painter p(320, 480);
    p.backdrop(kSky, kSky);
    stars(p, 17, 4, 476);
    p.save(dir, "verorez_bg1.png");
}

void floorPicture(const std::string& dir) {
    Painter p(20, 8);
    p.roundedRect(0.5, 0.5, 19, 7, 3);
    p.fillVertical(hex(0xe0e4ea), hex(0x6a7080), 0, 8);
    p.stroke(hex(0x30343c), 1);
    p.save(dir, "floor.png");
}

void can(const std::string& dir, const char* name, unsigned color, const char* label) {
    Painter p(30, 50);
    cairo_t* cr = p.cr();
    const Rgb base = hex(color);
    p.roundedRect(1, 4, 28, 42, 3);
    p.fillCylinder(base, 1, 29);
    cairo_new_path(cr);
    // Silver rims.
    for (double y : {1.0, 44.0}) {
        p.roundedRect(2, y, 26, 5, 2);
        p.fillVertical(hex(0xf0f0f0), hex(0x8a8a8a), y, y + 5);
        cairo_new_path(cr);
    }
    p.roundedRect(4, 17, 22, 16, 2);
    p.fill(hex(0xffffff, 0.9));
    cairo_new_path(cr);
    p.text(label, 4, 17, 22, 16, "Liberation Sans Bold", 10, shade(base, -0.4));
    p.save(dir, name);
}

void shotGlass(const std::string& dir) {
    Painter p(26, 32);
    p.tumbler({13, 1, 31, 11, 8}, 9, hex(0xffb33a), hex(0xb85a00), [&] {
        cairo_rectangle(p.cr(), 0, 25, 26, 7);  // thick glass bottom
        p.fill(hex(0xdde8f0, 0.8));
        cairo_new_path(p.cr());
    });
    p.save(dir, "shotglass.png");
}

void lime(const std::string& dir) {
    Painter p(31, 16);
    cairo_t* cr = p.cr();
    const double cx = 15.5, cy = 15.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 15, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    p.fill(hex(0x3f9a1e));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 13, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    p.fill(hex(0xf2ffd0));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 11.5, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    p.fillRadial(hex(0xd8f870), hex(0x9ad82a), cx, cy, 12);
    cairo_new_path(cr);
    for (int i = 1; i < 5; ++i) {
        const double a = M_PI + i * M_PI / 5;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 11.5 * std::cos(a), cy + 11.5 * std::sin(a));
    }
    p.stroke(hex(0xf2ffd0), 1);
    p.save(dir, "lime.png");
}

void bonus(const std::string& dir, int points, unsigned color) {
    Painter p(95, 93);
    p.star(47.5, 46.5, 45, 32, 12, hex(color));
    p.textOutlined("+" + std::to_string(points), 8, 22, 79, 48, "Comic Neue Bold", 36, hex(0xffffff),
                   shade(hex(color), -0.6), 4);
    p.save(dir, "score_blank+" + std::to_string(points) + ".png");
}

}  // namespace

void drawStackArt(const std::string& dir) {
    baseBackground(dir);
    upperBackground(dir);
    floorPicture(dir);
    can(dir, "can1.png", 0xd9a514, "KVOR");
    can(dir, "can2.png", 0x1f6fd1, "ORVA");
    can(dir, "can3.png", 0xd13a3a, "HOPS");
    shotGlass(dir);
    lime(dir);
    bonus(dir, 10, 0xffb42a);
    bonus(dir, 30, 0x35a7f0);
    bonus(dir, 50, 0x4cc83a);
}

}  // namespace art
