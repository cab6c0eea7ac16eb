// A cartoon head and shoulders, the face of the camera joke's photos and the beer goggles' dates.
#pragma once

#include "Painter.h"

namespace art {

struct Face {
    unsigned skin, hair, shirt;
    int hairStyle;  // 0 spiky, 1 bald with tuft, 2 curly, 3 long, 4 mohawk
    bool happy;
};

// Head centred on (cx, cy), shoulders below it.
void cartoonFace(Painter& p, double cx, double cy, const Face& f);

}  // namespace art
