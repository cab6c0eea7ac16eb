// The program's icon for the desktop (application menus, the window): a full beer mug on a round
// amber badge with the "?" of the menu title.
//
// | name                    | size    | where it is used                                 |
// |-------------------------|---------|--------------------------------------------------|
// | icons/kvorra-48.png     | 48x48   | hicolor/48x48/apps, installed                    |
// | icons/kvorra-128.png    | 128x128 | hicolor/128x128/apps, installed; the window icon |
// | icons/kvorra-256.png    | 256x256 | hicolor/256x256/apps, installed                  |
#include "ArtSets.h"
#include "Painter.h"

#include <filesystem>
#include <string>

namespace art {

void drawIconArt(const std::string& dir) {
    const std::string icons = dir + "/icons";
    std::filesystem::create_directories(icons);
    for (int size : {48, 128, 256}) {
        Painter p(size, size);
        const double s = size / 256.0;
        p.ellipse(128 * s, 128 * s, 124 * s, 124 * s);
        p.fillRadial(hex(0xffd45c), hex(0xc8450f), 100 * s, 90 * s, 170 * s);
        p.stroke(hex(0x7a2a06), 6 * s);
        p.beerMug(58 * s, 52 * s, 120 * s, 150 * s, 0.8);
        p.textOutlined("?", 160 * s, 30 * s, 80 * s, 90 * s, "Comic Neue Bold", 72 * s, hex(0xffffff), hex(0x7a2a06),
                       4 * s);
        p.save(icons, "kvorra-" + std::to_string(size) + ".png");
    }
}

}  // namespace art
