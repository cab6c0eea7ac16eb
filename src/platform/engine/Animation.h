// A named sequence of frames (images) with a delay between them, shown on a sprite by index.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "graphics/UIImage.h"

class Animation {
 public:
  Animation(std::string name, double delay) : name_(std::move(name)), delay_(delay) {}

  const std::string& name() const { return name_; }
  double delay() const { return delay_; }
  // A missing image still takes its index, so that later frames keep theirs.
  void addFrameWithFilename(const std::string& fileName);
  const std::vector<std::shared_ptr<UIImage>>& frames() const { return frames_; }

 private:
  std::string name_;
  double delay_;
  std::vector<std::shared_ptr<UIImage>> frames_;
};
