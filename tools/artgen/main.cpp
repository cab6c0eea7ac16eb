// kvorra-art: draws every picture of the application bundle into the bundle folder given as argument.
#include "ArtSets.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvorra-art <bundle dir>\n");
        return 2;
    }
    try {
        for (auto draw : {art::drawMenuArt, art::drawAdArt, art::drawButtonArt, art::drawTestArt,
                          art::drawCameraArt, art::drawAlphabetArt, art::drawBreathArt,
                          art::drawBeerPourArt, art::drawStackArt, art::drawScoreArt,
                          art::drawGogglesArt, art::drawIconArt}) {
            draw(argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvorra-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
