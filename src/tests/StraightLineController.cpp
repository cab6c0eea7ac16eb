#include "tests/StraightLineController.h"
#include "app/ScoreState.h"

namespace {
const TiltTestData kStraightLine{
    "Straight Line Test",
    "StraightLineBottom.png",
    "StraightLineTop.png",
    CGRectMake(40, 40, 100, 30),
    CGRectMake(160, 0, 160, 160),
    &straightScore.get(),
    "While holding this device level in the palm of your hand, walk 10 paces heel-to-toe in a straight line and "
    "try to keep the green crosshairs exactly covering the red crosshairs.\nYou have 30 seconds to complete the "
    "test.\n\nPress START when you are ready to begin.",
    "You failed.\n\nYikes! Set down the iPhone/iPod before you fall down! \n\nYour score for this attempt is %d.\n"
    "Your best score overall for this session is %d.\nThe maximum possible score is %d.",
    {"I WOULD suggest you check the BAC Calculator, but the \u201cDrinks\u201d category only goes to 20!",
     "If happiness can be found at the bottom of a bottle, you must be DELIRIOUS!",
     "You've won!\n\nNot really, but your score was so hopeless we thought it'd be best if you just quit...",
     "Alright\u2026 Not the best but you\u2019ll pass",
     "Excellent! If you've been drinking, stop now, you're wasting your money."},
};
}  // namespace

StraightLineController::StraightLineController(const std::shared_ptr<MyView>& main)
    : TiltTestController(main, kStraightLine) {}

std::shared_ptr<StraightLineController> StraightLineController::initWithMain(const std::shared_ptr<MyView>& main) {
  return std::shared_ptr<StraightLineController>(new StraightLineController(main));
}
