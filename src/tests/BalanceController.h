// The balance test: stand on one leg for 30 seconds holding the device level in the palm of the hand.
#pragma once
#include <memory>
#include "tests/TiltTestController.h"

class BalanceController : public TiltTestController {
 public:
  static std::shared_ptr<BalanceController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "BalanceController"; }

 private:
  explicit BalanceController(const std::shared_ptr<MyView>& main);
};
