// The bundle picture an image button or bar stretches: left cap 6 unless said otherwise, no top cap.
#pragma once
#include <memory>
#include <string>
#include "graphics/UIImage.h"

// Null when the bundle has no such picture (the control then simply has none).
std::shared_ptr<UIImage> stretchableImageNamed(const std::string& name, int leftCapWidth = 6);
