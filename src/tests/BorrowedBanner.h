// The test screens show the menu's banner in their own view while they are up; the menu takes it
// back when it reappears.
#pragma once
#include <memory>
#include "graphics/Geometry.h"

class MyView;
class UIView;

// Moves the menu's banner into `view` with its origin at `origin`, keeping its size.
void borrowBanner(const std::weak_ptr<MyView>& main, UIView& view, CGPoint origin);
