// Pictures of the breathalyzer screen. After Start the screen is white; the five strips stack
// upwards from (160, 265) in steps of 45 points, so each strip is 38 high and they widen upwards.
//
// | name                     | size            | where it is used                               |
// |--------------------------|-----------------|------------------------------------------------|
// | BreathalyzerIntro.png    | 320x480         | intro picture until Start (Start button y 350) |
// | PercentBAC.png           | 60x36           | "% BAC" caption, centred at (260, 35)          |
// | white1.png .. white5.png | 160..280 x 38   | strip i unlit (width 160 + 30 (i - 1))         |
// | Red1.png .. Red5.png     | 160..280 x 38   | strip i lit                                    |
// | Breathalyzer5.png        | 60x120          | hidden picture inside the level meter bar      |
#include "ArtSets.h"
#include "Painter.h"

#include <string>

namespace art {
namespace {

// A hand-held breathalyzer standing upright in (x, y, w, h), its display showing `reading`.
void device(Painter& p, double x, double y, double w, double h, const std::string& reading) {
    cairo_t* cr = p.cr();
    p.roundedRect(x, y, w, h, w * 0.3);
    p.fillVertical(hex(0x4a5a70), hex(0x1e2633), y, y + h);
    p.stroke(hex(0x0e1218), 2);
    p.roundedRect(x + w * 0.15, y + h * 0.12, w * 0.7, h * 0.22, 4);
    p.fillVertical(hex(0xb8e0a0), hex(0x86b870), y + h * 0.12, y + h * 0.34);
    p.stroke(hex(0x0e1218), 1.5);
    p.text(reading, x + w * 0.15, y + h * 0.12, w * 0.7, h * 0.22, "DSEG7 Classic", h * 0.14,
           hex(0x1a2a10));
    // Buttons and the mouthpiece.
    p.ellipse(x + w * 0.35, y + h * 0.5, w * 0.1, w * 0.1);
    p.fill(hex(0x35c759));
    cairo_new_path(cr);
    p.ellipse(x + w * 0.65, y + h * 0.5, w * 0.1, w * 0.1);
    p.fill(hex(0xe0452c));
    cairo_new_path(cr);
    p.roundedRect(x + w * 0.38, y + h * 0.9, w * 0.24, h * 0.18, 3);
    p.fillVertical(hex(0xf2f2f2), hex(0xb0b0b0), y + h * 0.9, y + h * 1.08);
    p.stroke(hex(0x555555), 1);
}

void intro(const std::string& dir) {
    Painter p(320, 480);
    cairo_t* cr = p.cr();
    p.backdrop(hex(0xffffff), hex(0xdcefff));
    p.textOutlined("Breathalyzer", 10, 8, 300, 50, "Comic Neue Bold", 40, hex(0xff5a3c), hex(0x6a1a0a), 3);
    device(p, 40, 62, 70, 100, "0.08");
    // Breath puffs drifting into the device's bottom.
    for (int i = 0; i < 3; ++i) {
        p.ellipse(150 + i * 34, 120 + i * 8, 16 - i * 3, 12 - i * 2);
        p.fill(hex(0x8fc8f0, 0.6 - i * 0.15));
        cairo_new_path(cr);
    }
    p.text("Blow gently into", 130, 66, 180, 24, "Liberation Sans Bold", 18, hex(0x1e3a5a), Align::left);
    p.text("the bottom of your device", 130, 88, 180, 20, "Liberation Sans", 14, hex(0x1e3a5a),
           Align::left);
    p.text("about 3 seconds, then DONE", 130, 150, 180, 20, "Liberation Sans", 14, hex(0x1e3a5a),
           Align::left);
    // The strips of the meter to come, as a teaser.
    for (int i = 0; i < 5; ++i) {
        const double w = 80 + i * 30;
        p.roundedRect(160 - w / 2, 320 - i * 22, w, 18, 5);
        p.fillVertical(hex(0xffb15a - 0x001000 * i), hex(0xd02010), 320 - i * 22, 338 - i * 22);
        cairo_new_path(cr);
    }
    p.text("How much did you drink?", 10, 184, 300, 24, "Liberation Sans Bold Italic", 18,
           hex(0x6a1a0a));
    p.save(dir, "BreathalyzerIntro.png");
}

void strip(const std::string& dir, int number, bool lit) {
    const int w = 160 + 30 * (number - 1);
    Painter p(w, 38);
    if (lit) {
        const Rgb base = shade(hex(0xff3b1f), -0.08 * (number - 1));
        p.glossy(1, 1, w - 2, 36, 8, base);
        p.text(std::to_string(number), 1, 1, w - 2, 36, "Liberation Sans Bold", 20, hex(0xffffff, 0.85));
    } else {
        p.roundedRect(1, 1, w - 2, 36, 8);
        p.fillVertical(hex(0xffffff), hex(0xe2e6ea), 1, 37);
        p.stroke(hex(0xb0b8c0), 1.5);
        p.text(std::to_string(number), 1, 1, w - 2, 36, "Liberation Sans Bold", 20, hex(0xc8ced4));
    }
    p.save(dir, std::string(lit ? "Red" : "white") + std::to_string(number) + ".png");
}

}  // namespace

void drawBreathArt(const std::string& dir) {
    intro(dir);
    {
        Painter p(60, 36);
        p.text("% BAC", 0, 0, 60, 36, "Liberation Sans Bold", 18, hex(0x222222));
        p.save(dir, "PercentBAC.png");
    }
    for (int i = 1; i <= 5; ++i) {
        strip(dir, i, false);
        strip(dir, i, true);
    }
    {
        Painter p(60, 120);
        device(p, 5, 4, 50, 100, "0.12");
        p.save(dir, "Breathalyzer5.png");
    }
}

}  // namespace art
