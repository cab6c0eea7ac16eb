// The picture sets of the bundle, one function per screen group; each writes its PNG files into dir.
#pragma once

#include <string>

namespace art {

void drawMenuArt(const std::string& dir);
void drawAdArt(const std::string& dir);

}  // namespace art
