#include "ads/SearchAdView.h"
#include "ads/SearchAdViewController.h"

void SearchAdView::adTapped(const AdCreative& creative) {
  auto delegate = delegate_.lock();
  if (delegate && delegate->searchAdClickActionModel() == SearchAdViewController::kClickOpensBrowser &&
      delegate->viewControllerForPresentingModalView()) {
    AdCreativeView::adTapped(creative);
  }
}
