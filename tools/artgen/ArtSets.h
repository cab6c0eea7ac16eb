// The picture sets of the bundle, one function per screen group; each writes its PNG files into dir.
#pragma once

#include <string>

namespace art {

void drawMenuArt(const std::string& dir);
void drawAdArt(const std::string& dir);
void drawButtonArt(const std::string& dir);
void drawTestArt(const std::string& dir);
void drawCameraArt(const std::string& dir);
void drawAlphabetArt(const std::string& dir);
void drawBreathArt(const std::string& dir);
void drawBeerPourArt(const std::string& dir);
void drawStackArt(const std::string& dir);
void drawScoreArt(const std::string& dir);
void drawGogglesArt(const std::string& dir);
void drawIconArt(const std::string& dir);

}  // namespace art
