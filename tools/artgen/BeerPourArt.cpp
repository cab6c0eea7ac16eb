// Sprites of the beer-pour game (engine landscape, 480x320, y up; sprite size = image size).
// Pouring particles start at the pitcher's centre + (50, -30), so the tilted pitcher's spout is drawn
// there. Glasses stand at y 50; their catch area is their lower half.
//
// | name                                 | size    | where it is used                                  |
// |--------------------------------------|---------|---------------------------------------------------|
// | beerpour_bg.png                      | 480x300 | background, centred at (240, 140): engine y -10..290|
// | bar.png                              | 400x30  | bar across the top at (240, 305), x scale 1.2 = 480 |
// | buttonbar.png                        | 80x30   | back area at (50, 305); also the leaderboard's back |
// | jar1.png                             | 120x120 | pitcher at rest (frame 0)                          |
// | replacement1.png .. replacement5.png | 120x120 | pitcher upright, emptier each (frames 1-5)         |
// | jar7.png                             | 120x120 | pitcher tilted 45 degrees (frame 6)                |
// | jar8.png                             | 120x120 | pitcher pouring, tilted 60 degrees (frame 7)       |
// | tilljar1.png .. tilljar6.png         | 120x120 | pitcher tilting 10..60 degrees (frames 8-13)       |
// | glass.png, glass1.png .. glass7.png  | 60x80   | glass, empty and filled 1/7 .. 7/7                 |
// | fire.png                             | 32x32   | pour particle texture (white, tinted by the engine)|
#include "ArtSets.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {
namespace {

const Rgb kBeerTop = hex(0xffd24a);
const Rgb kBeerBottom = hex(0xd98200);
const Rgb kFoam = hex(0xfffbea);

void background(const std::string& dir) {
    Painter p(480, 300);
    cairo_t* cr = p.cr();
    // Back wall with shelves of bottles; the top stays dark for the white score labels.
    p.backdrop(hex(0x2a1408), hex(0x9a5a26));
    const unsigned bottles[] = {0x2f7a3a, 0x8a2a1a, 0xc08a20, 0x3a4a8a, 0x6a2a6a};
    for (int shelf = 0; shelf < 2; ++shelf) {
        const double sy = 95 + shelf * 70;
        for (int i = 0; i < 16; ++i) {
            const double x = 12 + i * 29.5;
            const double h = 34 + (i * 7 + shelf * 5) % 14;
            p.roundedRect(x, sy - h, 16, h, 4);
            p.roundedRect(x + 5, sy - h - 12, 6, 14, 2);
            p.fill(hex(bottles[(i + shelf) % 5], 0.85));
            cairo_new_path(cr);
            p.roundedRect(x + 3, sy - h + 4, 3, h - 10, 1.5);
            p.fill({1, 1, 1, 0.25});
            cairo_new_path(cr);
        }
        p.band(sy, 8, hex(0xb07a40), hex(0x5a3412));
    }
    // Counter the glasses stand on (engine y 10 is image y 280).
    p.band(230, 70, hex(0x9a5a26), hex(0x4a2408));
    p.band(276, 6, hex(0xd09050, 0.7), hex(0xd09050, 0.7));
    p.save(dir, "beerpour_bg.png");
}

void topBar(const std::string& dir) {
    Painter p(400, 30);
    p.backdrop(hex(0x5a2a0c), hex(0x1e0c02));
    p.band(27, 3, hex(0xffc93c), hex(0xffc93c));
    p.save(dir, "bar.png");
}

void backArea(const std::string& dir) {
    Painter p(80, 30);
    cairo_t* cr = p.cr();
    // An arrow-shaped back button; the game writes its caption over it.
    cairo_move_to(cr, 1, 15);
    cairo_line_to(cr, 13, 2);
    cairo_line_to(cr, 74, 2);
    cairo_arc(cr, 74, 7, 5, -M_PI / 2, 0);
    cairo_line_to(cr, 79, 23);
    cairo_arc(cr, 74, 23, 5, 0, M_PI / 2);
    cairo_line_to(cr, 13, 28);
    cairo_close_path(cr);
    p.fillVertical(hex(0xd0402a), hex(0x7a1608), 2, 28);
    p.stroke(hex(0x3a0a02), 1);
    cairo_rectangle(cr, 12, 3.5, 64, 10);
    p.fill({1, 1, 1, 0.18});
    cairo_new_path(cr);
    p.save(dir, "buttonbar.png");
}

// The pitcher, turned `degrees` clockwise about the picture's centre, holding beer up to `level`.
// The beer's surface stays level and never rises above the spout.
void pitcher(const std::string& dir, const std::string& name, double degrees, double level) {
    Painter p(120, 120);
    cairo_t* cr = p.cr();
    const double t = degrees * M_PI / 180;
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, -26, -38);
        cairo_line_to(cr, 28, -38);
        cairo_line_to(cr, 40, -36);  // spout tip
        cairo_line_to(cr, 30, -28);
        cairo_line_to(cr, 32, 36);
        cairo_curve_to(cr, 32, 42, 28, 42, 24, 42);
        cairo_line_to(cr, -24, 42);
        cairo_curve_to(cr, -28, 42, -32, 42, -32, 36);
        cairo_close_path(cr);
    };
    cairo_translate(cr, 60, 60);
    cairo_rotate(cr, t);
    // Handle.
    cairo_new_path(cr);
    cairo_move_to(cr, -30, -24);
    cairo_curve_to(cr, -52, -24, -52, 24, -31, 24);
    p.stroke(hex(0xe8f2f8, 0.95), 6);
    body();
    p.fill(hex(0xeaf4fa, 0.35));
    // Beer: the body clipped below a horizontal surface.
    const double tipY = 40 * std::sin(t) - 36 * std::cos(t);
    const double surface = std::max(-38 + 80 * (1 - level), tipY + 3);
    cairo_save(cr);
    body();
    cairo_clip(cr);
    cairo_rotate(cr, -t);  // back to picture axes around the centre
    cairo_rectangle(cr, -80, surface, 160, 120);
    p.fillVertical(kBeerTop, kBeerBottom, surface, surface + 80);
    cairo_new_path(cr);
    cairo_rectangle(cr, -80, surface - 3, 160, 7);
    p.fill(kFoam);
    cairo_new_path(cr);
    cairo_restore(cr);
    body();
    p.stroke(hex(0xffffff, 0.95), 2.5);
    cairo_rectangle(cr, -22, -30, 5, 60);
    p.fill({1, 1, 1, 0.4});
    cairo_new_path(cr);
    p.save(dir, name);
}

// A pint glass filled to `level` (0..1), with foam and a few rising bubbles.
void glass(const std::string& dir, const std::string& name, double level) {
    Painter p(60, 80);
    const double top = level > 0 ? 76 - 70 * level : 80;
    p.tumbler({30, 3, 76, 24, 18}, top, kBeerTop, kBeerBottom, [&] {
        if (level <= 0) return;
        for (int i = 0; i < 4; ++i) p.ellipse(10 + i * 13, top, 9, 5);
        p.fill(kFoam);
        cairo_new_path(p.cr());
        for (int i = 0; i < 5; ++i) {
            const double by = 72 - i * 13;
            if (by > top + 4) p.ellipse(22 + (i * 7) % 18, by, 1.5, 1.5);
        }
        p.fill({1, 1, 1, 0.7});
        cairo_new_path(p.cr());
    });
    p.save(dir, name);
}

void particle(const std::string& dir) {
    Painter p(32, 32);
    p.ellipse(16, 16, 15, 15);
    p.fillRadial({1, 1, 1, 1}, {1, 1, 1, 0}, 16, 16, 15);
    p.save(dir, "fire.png");
}

}  // namespace

void drawBeerPourArt(const std::string& dir) {
    background(dir);
    topBar(dir);
    backArea(dir);
    pitcher(dir, "jar1.png", 0, 0.85);
    for (int i = 1; i <= 5; ++i) pitcher(dir, "replacement" + std::to_string(i) + ".png", 0, 0.85 - 0.15 * i);
    pitcher(dir, "jar7.png", 45, 0.85);
    pitcher(dir, "jar8.png", 60, 0.85);
    for (int i = 1; i <= 6; ++i) pitcher(dir, "tilljar" + std::to_string(i) + ".png", 10 * i, 0.85);
    glass(dir, "glass.png", 0);
    for (int i = 1; i <= 7; ++i) glass(dir, "glass" + std::to_string(i) + ".png", i / 7.0);
    particle(dir);
}

}  // namespace art
