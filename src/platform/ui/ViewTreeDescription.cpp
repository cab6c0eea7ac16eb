#include "ui/ViewTreeDescription.h"
#include "ui/UIView.h"

nlohmann::json ViewTreeDescription::describe(const UIView& view) {
  const CGRect f = view.frame();
  nlohmann::json node = {{"class", view.className()},
                         {"frame", {f.origin.x, f.origin.y, f.size.width, f.size.height}},
                         {"alpha", view.alpha()},
                         {"hidden", view.isHidden()}};
  if (auto text = view.describedText(); !text.empty()) node["text"] = text;
  if (auto image = view.describedImage(); !image.empty()) node["image"] = image;
  view.describeProperties(node);
  if (view.isHidden() || view.subviews().empty()) return node;
  nlohmann::json subviews = nlohmann::json::array();
  for (const auto& subview : view.subviews()) subviews.push_back(describe(*subview));
  node["subviews"] = std::move(subviews);
  return node;
}
