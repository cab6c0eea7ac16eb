// Pictures of the camera steadiness joke: the shutter animation and the canned "photos".
// The screen's view is 320x416 under the navigation bar; the shutter fills (0, 0, 320, 426) and the
// photo (0, 0, 320, 421), so the pictures have those sizes. The button sits at y 360..415. Both frames
// are first set while the view still has the application frame (460 high), so the photo is always
// drawn about a tenth taller (the shutter until the first picture): its texts stay above y 325.
//
// | name                      | size    | where it is used                                   |
// |---------------------------|---------|----------------------------------------------------|
// | camera1.PNG .. camera8.PNG| 320x426 | shutter animation, one frame each (8 per second)   |
// | mugshot-1.png .. -5.png   | 320x421 | the "photo" when the hands were not steady          |
// | Party_shot1.png           | 320x421 | the "photo" when the hands were steady enough       |
#include "ArtSets.h"
#include "CartoonFace.h"
#include "Painter.h"
#include "Scatter.h"

#include <cmath>
#include <string>

namespace art {
namespace {

// Viewfinder with an iris; open is the aperture in 0..1, flash whitens the picture.
void shutterFrame(const std::string& dir, int index, double open, double flash) {
    Painter p(320, 426);
    cairo_t* cr = p.cr();
    const double cx = 160, cy = 200, radius = 125;
    p.backdrop(hex(0x2a2d33), hex(0x0c0d10));
    // The scene seen through the lens.
    p.ellipse(cx, cy, radius, radius);
    p.fillRadial(hex(0xffe8a0), hex(0xd07a2a), cx, cy - 30, radius);
    cairo_new_path(cr);
    // Iris blades: the lens disc minus a turning hexagonal aperture.
    const double a = open * radius * 0.95;
    const double turn = (1.0 - open) * 0.9;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.ellipse(cx, cy, radius, radius);
    if (a > 0.5) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double t = turn + i * M_PI / 3;
            cairo_line_to(cr, cx + a * std::cos(t), cy + a * std::sin(t));
        }
        cairo_close_path(cr);
    }
    p.fillRadial(hex(0x50545c), hex(0x1c1e22), cx, cy, radius);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 6; ++i) {
        const double t = turn + i * M_PI / 3;
        cairo_move_to(cr, cx + a * std::cos(t), cy + a * std::sin(t));
        cairo_line_to(cr, cx + radius * std::cos(t + 1.1), cy + radius * std::sin(t + 1.1));
    }
    p.stroke(hex(0x0a0a0a, 0.8), 1.5);
    // Lens ring and viewfinder corners.
    p.ellipse(cx, cy, radius + 6, radius + 6);
    p.stroke(hex(0x8a8f98), 8);
    for (int corner = 0; corner < 4; ++corner) {
        const double x = corner % 2 ? 300 : 20, y = corner / 2 ? 340 : 20;
        const double dx = corner % 2 ? -30 : 30, dy = corner / 2 ? -30 : 30;
        cairo_move_to(cr, x + dx, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + dy);
    }
    p.stroke(hex(0xffffff, 0.8), 3);
    p.ellipse(290, 38, 6, 6);
    p.fill(hex(0xff3030));
    cairo_new_path(cr);
    p.text("HOLD STEADY", 20, 30, 200, 20, "Liberation Sans Bold", 14, hex(0xffffff, 0.8), Align::left);
    if (flash > 0) p.backdrop({1, 1, 1, flash}, {1, 1, 1, flash});
    p.save(dir, "camera" + std::to_string(index) + ".PNG");
}

void mugshot(const std::string& dir, int number, const Face& face) {
    Painter p(320, 421);
    cairo_t* cr = p.cr();
    p.backdrop(hex(0xd9dde2), hex(0xa9afb8));
    // Height chart.
    for (int y = 20; y < 360; y += 20) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, y % 60 == 0 ? 320 : 30, y);
        if (y % 60 == 0) {
            p.stroke(hex(0x5a6068, 0.6), 1.5);
            p.text(std::to_string(7 - y / 60) + " ft", 272, y - 16, 44, 14, "Liberation Sans Bold", 12,
                   hex(0x3a4048), Align::right);
        }
    }
    p.stroke(hex(0x5a6068, 0.6), 1);
    cartoonFace(p, 160, 170, face);
    // Placard.
    p.roundedRect(70, 262, 180, 70, 4);
    p.fill(hex(0x1b1b1b));
    p.stroke(hex(0x666666), 2);
    p.text("KVORRA POLICE DEPT", 74, 266, 172, 18, "Liberation Sans Bold", 13, hex(0xffffff));
    p.text("DRUNK #" + std::to_string(1000 + number * 137), 74, 286, 172, 24, "Liberation Sans Bold", 20,
           hex(0xffffff));
    p.text("Too shaky to drive", 74, 311, 172, 16, "Liberation Sans Italic", 12, hex(0xffd84a));
    p.save(dir, "mugshot-" + std::to_string(number) + ".png");
}

void partyShot(const std::string& dir) {
    Painter p(320, 421);
    cairo_t* cr = p.cr();
    p.backdrop(hex(0x7b4fc9), hex(0xff6fa5));
    const unsigned colors[] = {0xffd84a, 0x35c7f0, 0x7dff6a, 0xffffff, 0xff8a3c};
    Scatter s(99);
    for (int i = 0; i < 70; ++i) {
        const double x = s.next(320), y = s.next(360);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, s.next(2 * M_PI));
        cairo_rectangle(cr, -4, -2, 8, 4);
        p.fill(hex(colors[i % 5]));
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    cartoonFace(p, 160, 165, {0xf2c29b, 0x5a3210, 0x1f9f7f, 2, true});
    // Party hat.
    cairo_move_to(cr, 120, 97);
    cairo_line_to(cr, 160, 14);
    cairo_line_to(cr, 200, 97);
    cairo_close_path(cr);
    p.fillVertical(hex(0xffd84a), hex(0xff8a3c), 14, 97);
    p.stroke(hex(0x8a4a00), 2);
    p.star(160, 14, 11, 5, 5, hex(0xffffff));
    p.textOutlined("Steady hands!", 10, 250, 300, 50, "Comic Neue Bold", 38, hex(0xffffff), hex(0x5a1a6a), 4);
    p.text("You're sober enough to smile for the camera", 10, 297, 300, 22, "Liberation Sans Bold", 13,
           hex(0xffffff));
    p.save(dir, "Party_shot1.png");
}

}  // namespace

void drawCameraArt(const std::string& dir) {
    const double open[] = {1.0, 0.7, 0.4, 0.1, 0.0, 0.35, 0.7, 1.0};
    const double flash[] = {0, 0, 0, 0, 0.85, 0.4, 0.1, 0};
    for (int i = 0; i < 8; ++i) shutterFrame(dir, i + 1, open[i], flash[i]);
    const Face faces[] = {
        {0xf2c29b, 0x2b1a0e, 0xe0782a, 0, false}, {0xe8b48a, 0x8a8a8a, 0x2e6fb0, 1, false},
        {0xc98d5e, 0x1a1a1a, 0x6a9a30, 2, false}, {0xf6d0b0, 0xd9a514, 0xb03060, 3, false},
        {0x8d5a3a, 0x2fa84f, 0x444444, 4, false},
    };
    for (int i = 0; i < 5; ++i) mugshot(dir, i + 1, faces[i]);
    partyShot(dir);
}

}  // namespace art
