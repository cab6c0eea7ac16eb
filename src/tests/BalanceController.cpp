#include "tests/BalanceController.h"
#include "app/ScoreState.h"

namespace {
const TiltTestData kBalance{
    "Balance Test",
    "BalanceBottom.png",
    "BalanceTop.png",
    CGRectMake(130, 140, 100, 30),
    CGRectMake(80, 140, 160, 160),
    &balanceScore.get(),
    "Balance yourself on one leg for 30 seconds while holding this device level in the palm of your hand.\n"
    "Try to keep the green crosshairs exactly covering the red crosshairs.\n\n\nPress START to begin.",
    "You failed.  You know, at some point, you WILL pass out...\n\nYour score for this attempt is %d.\n"
    "Your best score overall for this session is %d.\nThe maximum possible score is %d.",
    {"Dude... Call a cab. Better yet, call two in case the first one gets lost!",
     "Damn! If I were you I wouldn't even RIDE in a car let alone drive one!",
     "Yikes! Try sobriety 'cause clearly DRUNK ain't workin'.",
     "Alright\u2026 Not the best but you\u2019ll pass",
     "Excellent! Now try balancing your drink on your nose, but put your iPhone/iPod down first..."},
};
}  // namespace

BalanceController::BalanceController(const std::shared_ptr<MyView>& main) : TiltTestController(main, kBalance) {}

std::shared_ptr<BalanceController> BalanceController::initWithMain(const std::shared_ptr<MyView>& main) {
  return std::shared_ptr<BalanceController>(new BalanceController(main));
}
