// The label the test screens put their texts in: left-aligned, bold system font, clear background.
#pragma once
#include <memory>
#include <string>
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"
#include "ui/UILabel.h"

std::shared_ptr<UILabel> fieldLabelWithFrame(const CGRect& frame, const std::string& title, const UIColor& color,
                                             float fontSize = 17);
