// Pictures of the alphabet test (its buttons are in ButtonArt.cpp).
//
// | name             | size    | where it is used                                                  |
// |------------------|---------|-------------------------------------------------------------------|
// | black-board.png  | 320x330 | background, own size centred at (160, 250): fills y 85..415       |
// | score_bar.png    | 320x40  | behind the score labels, own size centred at (160, 80)            |
// | timebar_on.png   | 21x14   | time bar's elapsed (minimum) track, stretchable with left cap 10  |
// | timebar.png      | 21x14   | time bar's remaining (maximum) track, stretchable with left cap 10|
#include "ArtSets.h"
#include "Painter.h"

namespace art {
namespace {

void blackboard(const std::string& dir) {
    Painter p(320, 330);
    cairo_t* cr = p.cr();
    // Wooden frame, then the slate.
    p.backdrop(hex(0xa8692f), hex(0x6b3d17));
    p.roundedRect(9, 9, 302, 302, 4);
    p.fillRadial(hex(0x2f5a3f), hex(0x16301f), 160, 150, 230);
    p.stroke(hex(0x3b220c), 2);
    // Chalk tray.
    p.roundedRect(4, 313, 312, 13, 3);
    p.fillVertical(hex(0xc07c3c), hex(0x7a4618), 313, 326);
    cairo_new_path(cr);
    p.roundedRect(40, 309, 28, 6, 3);
    p.fill(hex(0xf4f4ee));
    cairo_new_path(cr);
    p.roundedRect(230, 309, 20, 6, 3);
    p.fill(hex(0xf2b6c8));
    cairo_new_path(cr);
    // The alphabet backwards, faint along the edges.
    p.text("Z Y X W V U T S R Q P O N M", 16, 14, 288, 20, "Comic Neue Bold", 15, {1, 1, 1, 0.28});
    p.text("L K J I H G F E D C B A", 16, 286, 288, 20, "Comic Neue Bold", 15, {1, 1, 1, 0.28});
    p.save(dir, "black-board.png");
}

void scoreBar(const std::string& dir) {
    Painter p(320, 40);
    p.backdrop(hex(0x4a4a58), hex(0x15151c));
    p.band(0, 1.5, hex(0xffffff, 0.35), hex(0xffffff, 0.35));
    p.band(38.5, 1.5, hex(0xffc93c), hex(0xffc93c));
    p.save(dir, "score_bar.png");
}

void timeTrack(const std::string& dir, const char* name, Rgb top, Rgb bottom) {
    Painter p(21, 14);
    p.roundedRect(0.5, 0.5, 20, 13, 6.5);
    p.fillVertical(top, bottom, 0, 14);
    p.stroke(shade(bottom, -0.5), 1);
    p.roundedRect(3, 2, 15, 4, 2);
    p.fill({1, 1, 1, 0.35});
    p.save(dir, name);
}

}  // namespace

void drawAlphabetArt(const std::string& dir) {
    blackboard(dir);
    scoreBar(dir);
    timeTrack(dir, "timebar_on.png", hex(0xff7a5c), hex(0xd0201a));
    timeTrack(dir, "timebar.png", hex(0xfff0b0), hex(0xd8c070));
}

}  // namespace art
