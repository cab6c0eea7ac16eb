// The straight-line test: walk ten paces heel-to-toe in 30 seconds holding the device level.
#pragma once
#include <memory>
#include "tests/TiltTestController.h"

class StraightLineController : public TiltTestController {
 public:
  static std::shared_ptr<StraightLineController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "StraightLineController"; }

 private:
  explicit StraightLineController(const std::shared_ptr<MyView>& main);
};
