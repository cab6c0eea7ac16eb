#include "tests/HandEyeController.h"
#include "app/MyView.h"
#include "ui/UIScreen.h"

HandEyeController::HandEyeController(const std::shared_ptr<MyView>& main) : main(main) { setTitle("Hand Eye"); }

std::shared_ptr<HandEyeController> HandEyeController::initWithMain(const std::shared_ptr<MyView>& main) {
  return std::shared_ptr<HandEyeController>(new HandEyeController(main));
}

void HandEyeController::loadView() {
  auto root = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  setView(root);
  auto self = std::shared_ptr<UIAlertViewDelegate>(shared_from_this(), this);
  hev = std::make_shared<HandEyeView>(root->bounds(), self);
  root->addSubview(hev);
  UIAlertView::initWithTitle("",
                             "Try to touch the blue dot in the center of the target as many times as you can in 20 "
                             "seconds.\nThe timer will start after your first touch.\n\nPress START to begin.",
                             self, "START")
      ->show();
}

void HandEyeController::viewWillDisappear(bool) {
  if (auto menu = main.lock()) menu->setMyTitle();
  if (hev) hev->finish();
}

void HandEyeController::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  if (start) {
    start = false;  // the test waits for the first touch
    return;
  }
  auto menu = main.lock();
  if (menu && menu->navigationController()) menu->navigationController()->popViewControllerAnimated(true);
}
