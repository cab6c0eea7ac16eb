// The assembled bundle holds every picture the application loads, at the size its screen expects,
// and property lists that point at existing pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PropertyList.h"

namespace {

struct Picture {
    std::string name;
    int width;
    int height;
};

// Width and height from a PNG's header; {0, 0} when the file is missing or not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto be32 = [&](int at) {
        return static_cast<int>(std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
                                std::uint32_t(header[at + 2]) << 8 | header[at + 3]);
    };
    return {be32(16), be32(20)};
}

std::vector<Picture> numbered(const std::string& prefix, int from, int to, const std::string& suffix,
                              int width, int height) {
    std::vector<Picture> out;
    for (int i = from; i <= to; ++i) out.push_back({prefix + std::to_string(i) + suffix, width, height});
    return out;
}

std::vector<Picture> allPictures() {
    std::vector<Picture> all = {
        // Start-up and menu.
        {"Default.png", 320, 480}, {"titleBG.png", 320, 460}, {"contest1.png", 320, 420},
        {"brightblue.png", 90, 40}, {"brightbluedown.png", 90, 40},
        // House ads: a 300-wide picture sits at x 10, any other at x 0.
        {"housead1.png", 300, 50}, {"housead2.png", 300, 50}, {"housead3.png", 320, 50},
        // Action buttons.
        {"but_on_start.png", 170, 55}, {"start_off.png", 170, 55}, {"TRY-OFF.png", 170, 55},
        {"TRY-ON.png", 170, 55}, {"but_on_nextword.png", 170, 55}, {"next_word_off_alphabet.png", 170, 55},
        {"but_on_tryagain.png", 170, 55}, {"but_off_tryagain.png", 170, 55}, {"but_on_blank.png", 170, 55},
        {"but_off_blank.png", 170, 55},
        // Tilt and hand-eye tests.
        {"BalanceBottom.png", 320, 416}, {"BalanceTop.png", 320, 416}, {"StraightLineBottom.png", 320, 416},
        {"StraightLineTop.png", 320, 416}, {"Taxi.png", 118, 60},
        // Camera joke.
        {"Party_shot1.png", 320, 421},
        // Alphabet test.
        {"black-board.png", 320, 330}, {"score_bar.png", 320, 40}, {"timebar_on.png", 21, 14},
        {"timebar.png", 21, 14},
        // Breathalyzer.
        {"BreathalyzerIntro.png", 320, 480}, {"PercentBAC.png", 60, 36}, {"Breathalyzer5.png", 60, 120},
        // Beer pour.
        {"beerpour_bg.png", 480, 300}, {"bar.png", 400, 30}, {"buttonbar.png", 80, 30}, {"jar1.png", 120, 120},
        {"jar7.png", 120, 120}, {"jar8.png", 120, 120}, {"glass.png", 60, 80}, {"fire.png", 32, 32},
        // Stacking game.
        {"verorez_bg.png", 320, 480}, {"verorez_bg1.png", 320, 480}, {"floor.png", 20, 8},
        {"shotglass.png", 26, 32}, {"lime.png", 31, 16}, {"score_blank+10.png", 95, 93},
        {"score_blank+30.png", 95, 93}, {"score_blank+50.png", 95, 93},
        // Score screens.
        {"HighScore_bg.png", 320, 480}, {"HighScoreBar.png", 320, 40},
        {"but_off_alltime.png", 58, 36}, {"but_on_alltime.png", 58, 36}, {"but_off_today.png", 64, 36},
        {"but_on_today.png", 64, 36}, {"but_off_thisweek.png", 66, 36}, {"but_on_thisweek.png", 66, 36},
        {"but_off_thismonth.png", 64, 36}, {"but_on_thismonth.png", 64, 36},
        {"but_off_myscores.png", 48, 36}, {"but_on_myscores.png", 48, 36},
        // Beer goggles.
        {"preferred.png", 200, 30}, {"number.png", 200, 30}, {"PhotoText.png", 120, 30},
        {"Female.png", 100, 44}, {"Female2.png", 100, 44}, {"male.png", 100, 44}, {"male2.png", 100, 44},
        {"camera.png", 70, 50}, {"cameraClick.png", 70, 50}, {"album.png", 70, 50}, {"album2.png", 70, 50},
        {"blind.png", 70, 50}, {"blind2.png", 70, 50}, {"orangeslide.png", 21, 10},
        {"yellowslide.png", 21, 10}, {"Pull_button.png", 30, 30}, {"word_box.png", 300, 50},
        {"starEmpty.png", 25, 22}, {"starFill.png", 25, 22},
    };
    for (const char* test : {"balancetest", "alphabettest", "straightlinetest", "breathalyzertest",
                             "baccalculator", "handeye", "beerpouringtest", "verorez"}) {
        all.push_back({std::string("but_on_") + test + ".png", 139, 44});
        all.push_back({std::string("but_off_") + test + ".png", 139, 44});
    }
    for (auto group : {numbered("camera", 1, 8, ".PNG", 320, 426), numbered("mugshot-", 1, 5, ".png", 320, 421),
                       numbered("replacement", 1, 5, ".png", 120, 120), numbered("tilljar", 1, 6, ".png", 120, 120),
                       numbered("glass", 1, 7, ".png", 60, 80), numbered("can", 1, 3, ".png", 30, 50),
                       numbered("blinddate-", 0, 12, ".png", 320, 480), numbered("verdict-", 0, 8, ".png", 320, 480)}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    for (int i = 1; i <= 5; ++i) {
        const int width = 160 + 30 * (i - 1);
        all.push_back({"white" + std::to_string(i) + ".png", width, 38});
        all.push_back({"Red" + std::to_string(i) + ".png", width, 38});
    }
    return all;
}

std::string bundlePath(const std::string& name) { return std::string(KVORRA_BUNDLE_DIR) + "/" + name; }

TEST(ArtBundleTest, EveryPictureExistsAtItsSize) {
    for (const Picture& picture : allPictures()) {
        const auto [width, height] = pngSize(bundlePath(picture.name));
        EXPECT_EQ(width, picture.width) << picture.name;
        EXPECT_EQ(height, picture.height) << picture.name;
    }
}

TEST(ArtBundleTest, HouseAdListNamesBundledPictures) {
    const auto ads = PropertyList::dictionaryWithContentsOfFile(bundlePath("InternalAds.plist"));
    ASSERT_TRUE(ads);
    const PropertyList* count = ads->objectForKey("NbrAds");
    ASSERT_TRUE(count);
    ASSERT_EQ(count->intValue(), 3);
    ASSERT_TRUE(ads->objectForKey("AdWhirlApplicationKey"));
    EXPECT_EQ(ads->objectForKey("AdWhirlApplicationKey")->string()->size(), 32u);
    for (int i = 1; i <= count->intValue(); ++i) {
        const PropertyList* image = ads->objectForKey("Image" + std::to_string(i));
        const PropertyList* url = ads->objectForKey("URL" + std::to_string(i));
        ASSERT_TRUE(image && image->string() && url && url->string()) << i;
        EXPECT_TRUE(std::filesystem::exists(bundlePath(*image->string() + ".png"))) << *image->string();
        EXPECT_EQ(url->string()->rfind("https://", 0), 0u) << *url->string();
    }
}

TEST(ArtBundleTest, PropertyListsReadAsDictionaries) {
    const auto info = PropertyList::dictionaryWithContentsOfFile(bundlePath("Info.plist"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->objectForKey("CFBundleIdentifier"));
    EXPECT_EQ(*info->objectForKey("CFBundleIdentifier")->string(), "com.orvanex.kvorra");
    ASSERT_TRUE(info->objectForKey("CFBundleVersion"));
    EXPECT_EQ(*info->objectForKey("CFBundleVersion")->string(), "2.0");
    const auto params = PropertyList::dictionaryWithContentsOfFile(bundlePath("AdParams.plist"));
    ASSERT_TRUE(params);
    ASSERT_TRUE(params->objectForKey("GoogleTime"));
    EXPECT_EQ(params->objectForKey("GoogleTime")->intValue(), 60);
    ASSERT_TRUE(params->objectForKey("iAdOnly"));
    EXPECT_FALSE(params->objectForKey("iAdOnly")->boolValue());
}

}  // namespace
