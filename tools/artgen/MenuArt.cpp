// Start-up and menu pictures.
//
// | name                              | size    | where it is used                                   |
// |-----------------------------------|---------|----------------------------------------------------|
// | Default.png                       | 320x480 | launch image, shown at (0, 30) for 5 s             |
// | titleBG.png                       | 320x460 | menu background, drawn at alpha 0.25 over black    |
// | contest1.png                      | 320x420 | contest announcement over the menu, "OK" at y 370  |
// | brightblue.png                    | 90x40   | stretchable (cap 6) button: contest OK, info, score|
// | brightbluedown.png                | 90x40   | its pressed state (score submission button)        |
// | but_on_<test>.png                 | 139x44  | menu test button, normal state                     |
// | but_off_<test>.png                | 139x44  | menu test button, highlighted state                |
#include "ArtSets.h"
#include "Painter.h"
#include "Scatter.h"

#include <cmath>

namespace art {
namespace {

struct MenuButton {
    const char* key;
    const char* caption;
    unsigned color;
};

const MenuButton kMenuButtons[] = {
    {"balancetest", "Balance Test", 0x2e8b57},      {"alphabettest", "Alphabet Test", 0x7b4fc9},
    {"straightlinetest", "Straight Line", 0x1f7fd1}, {"breathalyzertest", "Breathalyzer", 0xd9442b},
    {"baccalculator", "BAC Calculator", 0x0f9aa3},  {"handeye", "Hand-Eye", 0xe0782a},
    {"beerpouringtest", "Beer Pouring", 0xd9a514},  {"verorez", "Stack'em", 0xc23a86},
};

// Warm party backdrop: amber to deep orange with soft rising bubbles.
void partyBackdrop(Painter& p, unsigned seed) {
    p.backdrop(hex(0xffc93c), hex(0xc8450f));
    Scatter s(seed);
    for (int i = 0; i < 40; ++i) {
        const double x = s.next(p.width());
        const double y = s.next(p.height());
        const double r = 2 + s.next(7);
        p.ellipse(x, y, r, r);
        p.fill({1, 1, 1, 0.18});
        p.stroke({1, 1, 1, 0.35}, 1);
    }
}

void drawLaunch(const std::string& dir) {
    Painter p(320, 480);
    partyBackdrop(p, 7);
    p.textOutlined("Kvorra", 10, 60, 300, 90, "Comic Neue Bold", 78, hex(0xffffff), hex(0x7a2a00), 6);
    p.textOutlined(":*)?", 10, 145, 300, 50, "Comic Neue Bold", 40, hex(0xfff3b0), hex(0x7a2a00), 4);
    p.beerMug(95, 205, 140, 150, 0.8);
    p.text("Sobriety tests & drinking games", 10, 370, 300, 30, "Liberation Sans Bold", 17,
           hex(0x5a1e00));
    p.text("Orvanex", 10, 405, 300, 24, "Liberation Sans Bold Italic", 16, hex(0xffffff, 0.9));
    p.save(dir, "Default.png");
}

void drawTitleBackground(const std::string& dir) {
    Painter p(320, 460);
    partyBackdrop(p, 21);
    p.textOutlined("Kvorra", 0, 40, 320, 80, "Comic Neue Bold", 70, hex(0xffffff), hex(0x7a2a00), 5);
    for (int i = 0; i < 3; ++i) p.beerMug(20 + i * 100, 330, 70, 80, 0.55 + 0.15 * i);
    p.save(dir, "titleBG.png");
}

void drawContest(const std::string& dir) {
    Painter p(320, 420);
    p.backdrop(hex(0x15306b), hex(0x0a1233));
    // Rays behind the trophy.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
        cairo_move_to(p.cr(), 160, 150);
        cairo_line_to(p.cr(), 160 + 400 * std::cos(a0), 150 + 400 * std::sin(a0));
        cairo_line_to(p.cr(), 160 + 400 * std::cos(a1), 150 + 400 * std::sin(a1));
        cairo_close_path(p.cr());
    }
    p.fill({1, 1, 1, 0.06});
    cairo_new_path(p.cr());
    p.textOutlined("CONTEST!", 10, 12, 300, 56, "Comic Neue Bold", 48, hex(0xffd84a), hex(0x6a3000), 4);
    // Trophy.
    p.ellipse(160, 112, 42, 38);
    p.fillVertical(hex(0xffe680), hex(0xc98a00), 74, 150);
    p.stroke(hex(0x7a5200), 2);
    p.roundedRect(150, 145, 20, 26, 3);
    p.fill(hex(0xd9a000));
    p.roundedRect(128, 170, 64, 16, 4);
    p.fillVertical(hex(0x8a5a2a), hex(0x4a2a10), 170, 186);
    p.stroke(hex(0x2a1808), 1);
    p.star(160, 110, 18, 8, 5, hex(0xfff8d0));
    p.text("Get the best combined score", 10, 196, 300, 28, "Liberation Sans Bold", 20, hex(0xffffff));
    p.text("of all eight tests and win a", 10, 222, 300, 28, "Liberation Sans Bold", 20, hex(0xffffff));
    p.textOutlined("Kvorra party pack!", 10, 252, 300, 40, "Comic Neue Bold", 32, hex(0xffd84a),
                   hex(0x6a3000), 3);
    p.text("Play every test, then send us your score.", 10, 298, 300, 22, "Liberation Sans", 15,
           hex(0xdde6ff));
    p.text("Contest ends September 17, 2010.", 10, 322, 300, 22, "Liberation Sans Bold", 15,
           hex(0xffb0b0));
    p.save(dir, "contest1.png");
}

void drawBrightBlue(const std::string& dir, const char* name, bool pressed) {
    Painter p(90, 40);
    const Rgb blue = hex(0x2f8fff);
    if (pressed) {
        p.roundedRect(0.5, 0.5, 89, 39, 6);
        p.fillVertical(shade(blue, -0.45), shade(blue, -0.1), 0, 40);
        p.stroke(shade(blue, -0.7), 1);
    } else {
        p.glossy(0.5, 0.5, 89, 39, 6, blue);
    }
    p.save(dir, name);
}

void drawMenuButtons(const std::string& dir) {
    for (const MenuButton& b : kMenuButtons) {
        for (bool pressed : {false, true}) {
            Painter p(139, 44);
            p.button(b.caption, hex(b.color), pressed, 17);
            p.save(dir, std::string(pressed ? "but_off_" : "but_on_") + b.key + ".png");
        }
    }
}

}  // namespace

void drawMenuArt(const std::string& dir) {
    drawLaunch(dir);
    drawTitleBackground(dir);
    drawContest(dir);
    drawBrightBlue(dir, "brightblue.png", false);
    drawBrightBlue(dir, "brightbluedown.png", true);
    drawMenuButtons(dir);
}

}  // namespace art
