// Pictures of the balance, straight-line and hand-eye tests.
// The tilt tests lay a top picture (green crosshairs, transparent elsewhere) over a bottom picture
// (red crosshairs) of the same size; level, the green exactly covers the red.
//
// | name                    | size    | where it is used                                       |
// |-------------------------|---------|--------------------------------------------------------|
// | BalanceBottom.png       | 320x416 | balance test, fixed picture, red crosshairs at (160,220)|
// | BalanceTop.png          | 320x416 | balance test, shifted by the tilt, green crosshairs     |
// | StraightLineBottom.png  | 320x416 | straight-line test, fixed picture, red at (160,200)     |
// | StraightLineTop.png     | 320x416 | straight-line test, shifted picture, green crosshairs   |
// | Taxi.png                | 118x60  | hand-eye test, the taxi driving right to left           |
#include "ArtSets.h"
#include "Painter.h"

namespace art {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 416;

// Crosshairs: a ring and two lines through (cx, cy). The green set is a little wider so that it
// hides the red one completely when both line up.
void crosshairs(Painter& p, double cx, double cy, Rgb color, double lineWidth) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    p.ellipse(cx, cy, 38, 38);
    p.stroke(color, lineWidth);
    p.ellipse(cx, cy, 14, 14);
    p.stroke(color, lineWidth);
    cairo_move_to(cr, cx - 62, cy);
    cairo_line_to(cr, cx + 62, cy);
    cairo_move_to(cr, cx, cy - 62);
    cairo_line_to(cr, cx, cy + 62);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(color, lineWidth);
}

void balanceBottom(const std::string& dir) {
    Painter p(kWidth, kHeight);
    cairo_rectangle(p.cr(), 0, 0, kWidth, kHeight);
    p.fillRadial(hex(0xfdfbe8), hex(0x9fd8c8), 160, 220, 300);
    cairo_new_path(p.cr());
    // A faint target: the calm zone the player has to stay in.
    for (int r = 150; r >= 30; r -= 30) {
        p.ellipse(160, 220, r, r);
        p.fill(r % 60 == 0 ? hex(0xffffff, 0.35) : hex(0x6fb8a6, 0.18));
        cairo_new_path(p.cr());
    }
    crosshairs(p, 160, 220, hex(0xe02020), 4);
    p.text("Stand on one leg!", 10, 36, 300, 28, "Comic Neue Bold", 24, hex(0x1d5e50));
    p.text("Keep the green crosshairs on the red ones", 10, 318, 300, 22, "Liberation Sans Bold", 14,
           hex(0x1d5e50));
    p.save(dir, "BalanceBottom.png");
}

void straightLineBottom(const std::string& dir) {
    Painter p(kWidth, kHeight);
    cairo_t* cr = p.cr();
    // Sky, grass and a road running straight to the horizon.
    p.band(0, 120, hex(0x6ec6ff), hex(0xd8f1ff));
    p.band(120, kHeight - 120, hex(0x8fd16a), hex(0x3f8f2f));
    p.polygon({{150, 120}, {170, 120}, {290, kHeight}, {30, kHeight}});
    p.fillVertical(hex(0x8a8a8a), hex(0x4a4a4a), 120, kHeight);
    cairo_new_path(cr);
    // The white line to walk on.
    p.polygon({{159, 120}, {161, 120}, {166, kHeight}, {154, kHeight}});
    p.fill(hex(0xffffff, 0.9));
    cairo_new_path(cr);
    p.ellipse(160, 200, 48, 48);
    p.fill(hex(0xffffff, 0.55));
    cairo_new_path(cr);
    crosshairs(p, 160, 200, hex(0xe02020), 4);
    p.text("Heel-to-toe, 10 paces", 100, 76, 210, 30, "Comic Neue Bold", 20, hex(0x164a7a),
           Align::right);
    p.save(dir, "StraightLineBottom.png");
}

void topPicture(const std::string& dir, const char* name, double cx, double cy) {
    Painter p(kWidth, kHeight);
    crosshairs(p, cx, cy, hex(0x18c318), 6);
    p.save(dir, name);
}

void taxi(const std::string& dir) {
    Painter p(118, 60);
    cairo_t* cr = p.cr();
    const Rgb yellow = hex(0xffc61a);
    // Cabin and body, facing left.
    cairo_new_path(cr);
    p.polygon({{30, 24}, {42, 8}, {86, 8}, {100, 24}});
    p.fillVertical(shade(yellow, 0.2), yellow, 8, 24);
    p.stroke(shade(yellow, -0.6), 1.5);
    p.roundedRect(3, 22, 112, 22, 8);
    p.fillVertical(shade(yellow, 0.15), shade(yellow, -0.2), 22, 44);
    p.stroke(shade(yellow, -0.6), 1.5);
    // Windows.
    cairo_new_path(cr);
    p.polygon({{36, 23}, {45, 11}, {62, 11}, {62, 23}});
    p.polygon({{66, 23}, {66, 11}, {84, 11}, {94, 23}});
    p.fillVertical(hex(0xbfe6ff), hex(0x5aa0d0), 11, 23);
    cairo_new_path(cr);
    // Chequered stripe, roof sign, lights.
    for (int i = 0; i < 14; ++i) {
        cairo_rectangle(cr, 8 + i * 7.5, 30 + (i % 2) * 3, 7.5, 3);
    }
    p.fill(hex(0x222222));
    cairo_new_path(cr);
    p.roundedRect(52, 1, 24, 8, 2);
    p.fill(hex(0xffffff));
    p.stroke(hex(0x333333), 1);
    p.text("TAXI", 52, 1, 24, 8, "Liberation Sans Bold", 7, hex(0x222222));
    p.ellipse(6, 28, 3, 3);
    p.fill(hex(0xfff6b0));
    cairo_new_path(cr);
    p.ellipse(113, 28, 2.5, 3);
    p.fill(hex(0xff3030));
    cairo_new_path(cr);
    // Wheels.
    for (double x : {28.0, 90.0}) {
        p.ellipse(x, 46, 11, 11);
        p.fill(hex(0x1e1e1e));
        cairo_new_path(cr);
        p.ellipse(x, 46, 5, 5);
        p.fill(hex(0xb8b8b8));
        cairo_new_path(cr);
    }
    p.save(dir, "Taxi.png");
}

}  // namespace

void drawTestArt(const std::string& dir) {
    balanceBottom(dir);
    topPicture(dir, "BalanceTop.png", 160, 220);
    straightLineBottom(dir);
    topPicture(dir, "StraightLineTop.png", 160, 200);
    taxi(dir);
}

}  // namespace art
