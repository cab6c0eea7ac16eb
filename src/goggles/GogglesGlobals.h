// The beer goggles' globals, shared by the screen and its photo pickers; each launch starts them anew.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "foundation/LaunchGlobal.h"

class UIImage;
class UISlider;

// The drinks slider, made by the screen's loadView.
extern LaunchGlobal<std::shared_ptr<UISlider>> timerbar;
// Blind dates: women at 0 to 8, men at 10 to 12.
extern LaunchGlobal<std::vector<std::shared_ptr<UIImage>>> goodImageArray;
// Verdict pictures at 0 to 8.
extern LaunchGlobal<std::vector<std::shared_ptr<UIImage>>> uglyImageArray;
// Path of the last photo saved from the library.
extern LaunchGlobal<std::string> strfromAlbum;
