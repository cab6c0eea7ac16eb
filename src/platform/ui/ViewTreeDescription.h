// The view tree as JSON for the hosts: each view's class, frame, alpha, hidden flag, text, picture
// and subviews. A hidden view is listed without its subviews.
#pragma once
#include <nlohmann/json.hpp>

class UIView;

class ViewTreeDescription {
 public:
  static nlohmann::json describe(const UIView& view);
};
