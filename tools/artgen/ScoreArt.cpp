// Pictures of the score submission and leaderboard screens. The five tabs sit side by side centred at
// x 30, 95, 165, 235 and 295 (y 70), so their widths keep them from overlapping.
//
// | name                                     | size    | where it is used                            |
// |------------------------------------------|---------|---------------------------------------------|
// | HighScore_bg.png                         | 320x480 | background of both score screens            |
// | HighScoreBar.png                         | 320x40  | leaderboard title bar at (0, 0)             |
// | but_off_alltime.png / but_on_alltime.png | 58x36   | "All Time" tab, unselected / selected       |
// | but_off_today.png / but_on_today.png     | 64x36   | "Today" tab                                 |
// | but_off_thisweek.png / but_on_thisweek.png   | 66x36 | "This Week" tab                          |
// | but_off_thismonth.png / but_on_thismonth.png | 64x36 | "This Month" tab                         |
// | but_off_myscores.png / but_on_myscores.png   | 48x36 | "My Scores" tab                          |
#include "ArtSets.h"
#include "Painter.h"
#include "Scatter.h"

#include <string>

namespace art {
namespace {

struct Tab {
    const char* key;
    const char* caption;
    int width;
};

const Tab kTabs[] = {
    {"alltime", "All\nTime", 58},     {"today", "Today", 64},          {"thisweek", "This\nWeek", 66},
    {"thismonth", "This\nMonth", 64}, {"myscores", "My\nScores", 48},
};

void background(const std::string& dir) {
    Painter p(320, 480);
    p.backdrop(hex(0x1a1450), hex(0x06040f));
    Scatter s(3);
    for (int i = 0; i < 28; ++i) {
        const double x = s.next(320), y = s.next(480), r = 4 + s.next(5);
        p.star(x, y, r, r * 0.45, 5, hex(0xffd84a, 0.18));
    }
    p.save(dir, "HighScore_bg.png");
}

void titleBar(const std::string& dir) {
    Painter p(320, 40);
    p.backdrop(hex(0x4a3ab0), hex(0x1a1260));
    p.band(38, 2, hex(0xffd84a), hex(0xffd84a));
    p.textOutlined("High Scores", 95, 0, 130, 40, "Comic Neue Bold", 24, hex(0xffd84a), hex(0x3a2000), 3);
    p.save(dir, "HighScoreBar.png");
}

void tab(const std::string& dir, const Tab& t, bool selected) {
    Painter p(t.width, 36);
    const Rgb base = selected ? hex(0xf0a818) : hex(0x3a4460);
    p.glossy(1, 1, t.width - 2, 34, 6, base);
    p.text(t.caption, 3, 1, t.width - 6, 34, "Liberation Sans Bold", 12,
           selected ? hex(0x3a2000) : hex(0xdde2ee));
    p.save(dir, std::string(selected ? "but_on_" : "but_off_") + t.key + ".png");
}

}  // namespace

void drawScoreArt(const std::string& dir) {
    background(dir);
    titleBar(dir);
    for (const Tab& t : kTabs) {
        tab(dir, t, false);
        tab(dir, t, true);
    }
}

}  // namespace art
