// One photo of the library grid: its thumbnail, or a grey square until the thumbnail is made.
#pragma once
#include <memory>
#include <string>
#include "ui/UIView.h"

class UIImage;

class PhotoGridCell : public UIView {
 public:
  PhotoGridCell(std::string path, std::string name);
  const char* className() const override { return "PhotoGridCell"; }
  std::string describedText() const override { return name_; }

  const std::string& path() const { return path_; }
  const std::shared_ptr<UIImage>& thumbnail() const { return thumbnail_; }
  void setThumbnail(std::shared_ptr<UIImage> thumbnail);

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // It draws its thumbnail or its grey square and nothing else.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }

 private:
  std::string path_;
  std::string name_;
  std::shared_ptr<UIImage> thumbnail_;
};
