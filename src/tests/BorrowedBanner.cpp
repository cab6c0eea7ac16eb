#include "tests/BorrowedBanner.h"
#include "ads/GenericAdView.h"
#include "app/MyView.h"

void borrowBanner(const std::weak_ptr<MyView>& main, UIView& view, CGPoint origin) {
  auto menu = main.lock();
  auto banner = menu ? menu->ad() : nullptr;
  if (!banner) return;
  CGRect frame = banner->frame();
  frame.origin = origin;
  banner->setFrame(frame);
  view.addSubview(banner);
}
