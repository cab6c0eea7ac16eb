// House-ad pictures for the banner; each advertises another (imaginary) Orvanex application.
// The banner places a 300-wide picture at x 10 and any other width at x 0.
//
// | name          | size   | where it is used                               |
// |---------------|--------|------------------------------------------------|
// | housead1.png  | 300x50 | house ad 1 ("Image1" of InternalAds.plist)     |
// | housead2.png  | 300x50 | house ad 2 ("Image2")                          |
// | housead3.png  | 320x50 | house ad 3 ("Image3"), full banner width       |
#include "ArtSets.h"
#include "Painter.h"

namespace art {
namespace {

struct HouseAd {
    const char* name;
    int width;
    const char* title;
    const char* tagline;
    unsigned color;
    const char* icon;  // a short glyph drawn in the app icon
};

const HouseAd kHouseAds[] = {
    {"housead1.png", 300, "Pocket Bartender", "500 cocktails in your pocket", 0x8e2de2, "B"},
    {"housead2.png", 300, "Trivia Night", "Quiz your friends at the pub", 0x0f8f6f, "?"},
    {"housead3.png", 320, "Karaoke Countdown", "Sing it before the clock runs out!", 0xd13a3a, "K"},
};

void drawHouseAd(const std::string& dir, const HouseAd& ad) {
    Painter p(ad.width, 50);
    const Rgb base = hex(ad.color);
    p.backdrop(shade(base, 0.2), shade(base, -0.45));
    // App icon.
    p.glossy(5, 5, 40, 40, 9, hex(0xffb42a));
    p.textOutlined(ad.icon, 5, 5, 40, 40, "Comic Neue Bold", 30, hex(0xffffff), hex(0x7a3a00), 2.5);
    p.text(ad.title, 52, 3, ad.width - 52 - 64, 26, "Liberation Sans Bold", 19, hex(0xffffff),
           Align::left);
    p.text(ad.tagline, 52, 27, ad.width - 52 - 64, 20, "Liberation Sans", 12, hex(0xffffff, 0.9),
           Align::left);
    // "Get it" badge and the maker.
    p.glossy(ad.width - 60, 9, 54, 24, 12, hex(0x35c759));
    p.text("GET IT", ad.width - 60, 9, 54, 24, "Liberation Sans Bold", 12, hex(0xffffff));
    p.text("Orvanex", ad.width - 62, 35, 58, 13, "Liberation Sans Italic", 10, hex(0xffffff, 0.8));
    p.save(dir, ad.name);
}

}  // namespace

void drawAdArt(const std::string& dir) {
    for (const HouseAd& ad : kHouseAds) drawHouseAd(dir, ad);
}

}  // namespace art
