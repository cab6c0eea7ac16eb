#include "goggles/GogglesGlobals.h"
#include "graphics/UIImage.h"
#include "ui/UISlider.h"

LaunchGlobal<std::shared_ptr<UISlider>> timerbar{nullptr};
LaunchGlobal<std::vector<std::shared_ptr<UIImage>>> goodImageArray{{}};
LaunchGlobal<std::vector<std::shared_ptr<UIImage>>> uglyImageArray{{}};
LaunchGlobal<std::string> strfromAlbum{std::string()};
