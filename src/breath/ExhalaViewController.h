// The microphone holder: made once per run by the menu, it only creates and keeps the microphone
// controller. It has no view of its own.
#pragma once
#include <memory>
#include "breath/ExhalaController.h"
#include "ui/UIViewController.h"

class ExhalaViewController : public UIViewController {
 public:
  static std::shared_ptr<ExhalaViewController> init();
  const char* className() const override { return "ExhalaViewController"; }

  void loadView() override {}

  const std::shared_ptr<ExhalaController>& controller() const { return controller_; }

 private:
  ExhalaViewController() = default;
  std::shared_ptr<ExhalaController> controller_ = std::make_shared<ExhalaController>();
};
