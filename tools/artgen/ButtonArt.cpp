// The 170x55 action buttons shared by the alphabet, breath, beer-pour, stacking and camera screens.
// All are made stretchable with left cap 6, so the rounded corners stay within 6 points.
//
// | name                        | size   | where it is used                                       |
// |-----------------------------|--------|--------------------------------------------------------|
// | but_on_start.png            | 170x55 | "START" (normal): alphabet, beer pour                  |
// | start_off.png               | 170x55 | "START" (highlighted)                                  |
// | TRY-OFF.png                 | 170x55 | "Try Again" (normal): beer pour after a game, alphabet win |
// | TRY-ON.png                  | 170x55 | "Try Again" (highlighted)                              |
// | but_on_nextword.png         | 170x55 | alphabet "Next Word" (normal)                          |
// | next_word_off_alphabet.png  | 170x55 | alphabet "Next Word" (highlighted)                     |
// | but_on_tryagain.png         | 170x55 | alphabet "Try Again" after a wrong word (normal)       |
// | but_off_tryagain.png        | 170x55 | the same, highlighted                                  |
// | but_on_blank.png            | 170x55 | blank light button, black title drawn by the button    |
// | but_off_blank.png           | 170x55 | blank light button, the other state                    |
#include "ArtSets.h"
#include "Painter.h"

namespace art {
namespace {

constexpr int kWidth = 170;
constexpr int kHeight = 55;

struct CaptionButton {
    const char* normal;
    const char* highlighted;
    const char* caption;
    unsigned color;
};

const CaptionButton kButtons[] = {
    {"but_on_start.png", "start_off.png", "START", 0x2fa84f},
    {"TRY-OFF.png", "TRY-ON.png", "Try Again", 0xd6452c},
    {"but_on_nextword.png", "next_word_off_alphabet.png", "Next Word", 0x2a7fd4},
    {"but_on_tryagain.png", "but_off_tryagain.png", "Try Again", 0xe07b1f},
};

// A caption-less button light enough for the black titles the screens put on it.
void blank(const std::string& dir, const char* name, unsigned color) {
    Painter p(kWidth, kHeight);
    p.glossy(1, 1, kWidth - 2, kHeight - 2, 6, hex(color));
    p.save(dir, name);
}

}  // namespace

void drawButtonArt(const std::string& dir) {
    for (const CaptionButton& b : kButtons) {
        for (bool pressed : {false, true}) {
            Painter p(kWidth, kHeight);
            p.button(b.caption, hex(b.color), pressed, 26);
            p.save(dir, pressed ? b.highlighted : b.normal);
        }
    }
    blank(dir, "but_on_blank.png", 0xffd34d);
    blank(dir, "but_off_blank.png", 0xf2e7c4);
}

}  // namespace art
