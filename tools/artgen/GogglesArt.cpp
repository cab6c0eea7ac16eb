// Pictures of the beer-goggles screen (black background; image views take their picture's size).
//
// | name                          | size    | where it is used                                   |
// |-------------------------------|---------|----------------------------------------------------|
// | preferred.png                 | 200x30  | heading "Preferred gender", centred at (120, 50)   |
// | Female2.png / Female.png      | 100x44  | female choice, unselected / selected, at (90, 100) |
// | male2.png / male.png          | 100x44  | male choice, unselected / selected, at (210, 100)  |
// | number.png                    | 200x30  | heading "Number of drinks", centred at (120, 170)  |
// | orangeslide.png               | 21x10   | drinks slider's minimum track, left cap 10         |
// | yellowslide.png               | 21x10   | drinks slider's maximum track, left cap 10         |
// | Pull_button.png               | 30x30   | drinks slider's thumb                              |
// | PhotoText.png                 | 120x30  | heading "Photo source", centred at (70, 300)       |
// | camera.png / cameraClick.png  | 70x50   | camera source, unselected / chosen, at (70, 350)   |
// | album.png / album2.png        | 70x50   | photo-library source, at (150, 350)                |
// | blind.png / blind2.png        | 70x50   | blind-date source, at (225, 350)                   |
// | word_box.png                  | 300x50  | frame laid over the verdict text (clear inside)    |
// | starEmpty.png / starFill.png  | 25x22   | rating stars                                       |
// | blinddate-0.png .. -12.png    | 320x480 | blind dates: women 0 to 8 (9 unused), men 10 to 12 |
// | verdict-0.png .. -8.png       | 320x480 | verdict pictures; the text box covers y 365..415   |
#include "ArtSets.h"
#include "CartoonFace.h"
#include "Painter.h"
#include "Scatter.h"

#include <cmath>

#include <functional>
#include <string>

namespace art {
namespace {

void heading(const std::string& dir, const char* name, const char* text, int width) {
    Painter p(width, 30);
    p.text(text, 0, 0, width, 30, "Comic Neue Bold", 22, hex(0xffc93c));
    p.save(dir, name);
}

// A choice tile: glossy when selected, outlined when not, with an icon drawn by `icon`.
void tile(const std::string& dir, const std::string& name, int w, int h, bool selected, Rgb color,
          const std::function<void(Painter&, Rgb)>& icon) {
    Painter p(w, h);
    if (selected) {
        p.glossy(1, 1, w - 2, h - 2, 6, color);
    } else {
        p.roundedRect(1.5, 1.5, w - 3, h - 3, 6);
        p.fill(hex(0x222222));
        p.stroke(shade(color, -0.2), 2);
    }
    icon(p, selected ? hex(0xffffff) : color);
    p.save(dir, name);
}

void genderSymbol(Painter& p, Rgb c, bool male) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    p.ellipse(24, 20, 9, 9);
    if (male) {
        cairo_move_to(cr, 30.5, 13.5);
        cairo_line_to(cr, 37, 7);
        cairo_move_to(cr, 31, 7);
        cairo_line_to(cr, 37, 7);
        cairo_line_to(cr, 37, 13);
    } else {
        cairo_move_to(cr, 24, 29);
        cairo_line_to(cr, 24, 39);
        cairo_move_to(cr, 19, 34);
        cairo_line_to(cr, 29, 34);
    }
    p.stroke(c, 3);
    p.text(male ? "Male" : "Female", 40, 0, 56, 44, "Liberation Sans Bold", 16, c, Align::left);
}

void cameraIcon(Painter& p, Rgb c) {
    cairo_new_path(p.cr());
    p.roundedRect(17, 15, 36, 24, 4);
    p.roundedRect(28, 10, 14, 7, 2);
    p.stroke(c, 2.5);
    p.ellipse(35, 27, 7, 7);
    p.stroke(c, 2.5);
}

void albumIcon(Painter& p, Rgb c) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    p.roundedRect(22, 10, 30, 24, 2);
    p.stroke(c, 2);
    p.roundedRect(17, 16, 30, 24, 2);
    p.fill(hex(0x222222, 0.9));
    p.stroke(c, 2.5);
    cairo_move_to(cr, 20, 37);
    cairo_line_to(cr, 29, 27);
    cairo_line_to(cr, 35, 32);
    cairo_line_to(cr, 39, 29);
    cairo_line_to(cr, 45, 37);
    p.stroke(c, 2);
}

void blindIcon(Painter& p, Rgb c) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // A heart with a question mark: the blind date.
    cairo_move_to(cr, 35, 42);
    cairo_curve_to(cr, 14, 28, 16, 8, 35, 16);
    cairo_curve_to(cr, 54, 8, 56, 28, 35, 42);
    cairo_close_path(cr);
    p.stroke(c, 2.5);
    p.text("?", 25, 13, 20, 24, "Liberation Sans Bold", 18, c);
}

void star(const std::string& dir, const char* name, bool filled) {
    Painter p(25, 22);
    p.star(12.5, 12, 11, 4.6, 5, filled ? hex(0xffd21a) : hex(0x444444));
    p.save(dir, name);
}

void sliderTrack(const std::string& dir, const char* name, unsigned color) {
    Painter p(21, 10);
    p.roundedRect(0.5, 0.5, 20, 9, 4.5);
    p.fillVertical(shade(hex(color), 0.3), shade(hex(color), -0.2), 0, 10);
    p.stroke(shade(hex(color), -0.5), 1);
    p.save(dir, name);
}


// A date seen across the bar: warm lights behind, the face in the middle of the screen.
void blindDate(const std::string& dir, int index, const Face& face, bool woman) {
    Painter p(320, 480);
    cairo_t* cr = p.cr();
    p.backdrop(hex(0x3a1c4a), hex(0x12060e));
    Scatter s(17 + index);
    for (int i = 0; i < 14; ++i) {
        const double x = s.next(320), y = s.next(200), r = 12 + s.next(26);
        p.ellipse(x, y, r, r);
        p.fill(hex(i % 2 ? 0xffb347 : 0xff6fa5, 0.18));
        cairo_new_path(cr);
    }
    cartoonFace(p, 160, 220, face);
    if (woman) {
        for (double ex : {92.0, 228.0}) {  // earrings
            p.ellipse(ex, 240, 6, 6);
            p.fill(hex(0xffd84a));
            cairo_new_path(cr);
        }
        p.ellipse(160, 262, 16, 6);  // lipstick
        p.fill(hex(0xd81b4a, 0.85));
        cairo_new_path(cr);
    }
    p.save(dir, "blinddate-" + std::to_string(index) + ".png");
}

// The morning after: the date without the goggles, and a cry above it.
void verdict(const std::string& dir, int index, const Face& face, const char* cry) {
    Painter p(320, 480);
    cairo_t* cr = p.cr();
    p.backdrop(hex(0xb8c4a0), hex(0x5a6a48));
    cairo_new_path(cr);
    cartoonFace(p, 160, 190, face);
    p.textOutlined(cry, 10, 18, 300, 56, "Comic Neue Bold", 40, hex(0xffffff), hex(0x6a1a1a), 4);
    p.save(dir, "verdict-" + std::to_string(index) + ".png");
}

}  // namespace

void drawGogglesArt(const std::string& dir) {
    heading(dir, "preferred.png", "Preferred gender", 200);
    heading(dir, "number.png", "Number of drinks", 200);
    heading(dir, "PhotoText.png", "Photo source", 120);
    const Rgb pink = hex(0xff5a9a), blue = hex(0x3a9aff), gold = hex(0xf0a818);
    for (bool selected : {false, true}) {
        tile(dir, selected ? "Female.png" : "Female2.png", 100, 44, selected, pink,
             [](Painter& p, Rgb c) { genderSymbol(p, c, false); });
        tile(dir, selected ? "male.png" : "male2.png", 100, 44, selected, blue,
             [](Painter& p, Rgb c) { genderSymbol(p, c, true); });
        tile(dir, selected ? "cameraClick.png" : "camera.png", 70, 50, selected, gold, cameraIcon);
        tile(dir, selected ? "album2.png" : "album.png", 70, 50, selected, gold, albumIcon);
        tile(dir, selected ? "blind2.png" : "blind.png", 70, 50, selected, gold, blindIcon);
    }
    sliderTrack(dir, "orangeslide.png", 0xff8a1a);
    sliderTrack(dir, "yellowslide.png", 0xffe066);
    {
        Painter p(30, 30);
        p.ellipse(15, 15, 13, 13);
        p.fillRadial(hex(0xfff6d0), hex(0xd08a10), 11, 10, 16);
        p.stroke(hex(0x6a4000), 1.5);
        p.save(dir, "Pull_button.png");
    }
    {
        Painter p(300, 50);
        p.roundedRect(2, 2, 296, 46, 10);
        p.fill(hex(0x000000, 0.15));
        p.stroke(hex(0xffc93c), 3);
        p.save(dir, "word_box.png");
    }
    star(dir, "starEmpty.png", false);
    star(dir, "starFill.png", true);
    const Face women[] = {
        {0xf6d0b0, 0xd9a514, 0xb03060, 3, true}, {0xe8b48a, 0x2b1a0e, 0x7b4fc9, 3, true},
        {0xc98d5e, 0x1a1a1a, 0x1f9f7f, 2, true}, {0xf2c29b, 0xa0301a, 0xe0782a, 3, true},
        {0x8d5a3a, 0x1a1a1a, 0xffd84a, 2, true}, {0xf6d0b0, 0x5a3210, 0x35c7f0, 3, true},
        {0xe8b48a, 0xff6fa5, 0x444444, 2, true}, {0xf2c29b, 0x8a8a8a, 0x2e6fb0, 3, true},
        {0xc98d5e, 0x5a3210, 0xd81b4a, 3, true}, {0xf6d0b0, 0x2b1a0e, 0x6a9a30, 2, true},
    };
    for (int i = 0; i < 10; ++i) blindDate(dir, i, women[i], true);
    const Face men[] = {
        {0xf2c29b, 0x2b1a0e, 0x2e6fb0, 0, true}, {0xe8b48a, 0x8a8a8a, 0x444444, 1, true},
        {0x8d5a3a, 0x1a1a1a, 0xe0782a, 4, true},
    };
    for (int i = 0; i < 3; ++i) blindDate(dir, 10 + i, men[i], false);
    const char* cries[] = {"YIKES!", "OH NO...", "WHAT?!", "RUN!", "NOPE.", "OUCH!", "UH-OH", "REALLY?", "EEK!"};
    const unsigned skins[] = {0xa8c070, 0xd9c2a0, 0xc98d5e, 0xb0a080, 0xe8b48a, 0x9ab060, 0xf2c29b, 0x8d5a3a, 0xc0b090};
    for (int i = 0; i < 9; ++i) {
        verdict(dir, i, {skins[i], i % 2 ? 0x6a6a30u : 0x3a2a1au, 0x7a6a5a, i % 5, false}, cries[i]);
    }
}

}  // namespace art
