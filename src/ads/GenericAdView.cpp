#include "ads/GenericAdView.h"
#include <cstdio>
#include "ads/AdParams.h"
#include "foundation/AppHome.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSTimer.h"
#include "graphics/UIImage.h"
#include "net/Reachability.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIViewController.h"

namespace {
constexpr double kHouseAdInterval = 27.0;

std::optional<std::string> stringEntry(const std::optional<PropertyList>& dict, const std::string& key) {
  const PropertyList* value = dict ? dict->objectForKey(key) : nullptr;
  if (!value || !value->string()) return std::nullopt;
  return *value->string();
}
}  // namespace

std::shared_ptr<GenericAdView> GenericAdView::initWithIds(const CGRect& frame, const std::shared_ptr<AdParams>& params,
                                                          const std::shared_ptr<UIViewController>& controller) {
  auto self = std::make_shared<GenericAdView>(frame);
  self->setBackgroundColor(UIColor::blackColor());
  self->viewController = controller;
  self->adParams = params;
  self->initInternalInfo();
  self->adButton = UIButton::buttonWithType(UIButtonType::Custom);
  self->adButton->setFrame(CGRectMake(10, 0, 300, 50));
  std::weak_ptr<GenericAdView> weak = self;
  self->adButton->addTarget([weak] {
    if (auto banner = weak.lock()) banner->ourAdAction();
  }, UIControlEvents::TouchUpInside);
  self->loadOptions();
  self->getOrvanex();
  self->addSubview(self->adButton);
  self->internetConnectionStatus = Reachability::sharedReachability().internetConnectionStatus();
  self->getOrvanexTimer = NSTimer::scheduledRepeatingTimer(kHouseAdInterval, self, &GenericAdView::getOrvanex);
  return self;
}

void GenericAdView::initInternalInfo() {
  internal = PropertyList::dictionaryWithContentsOfFile(
      NSBundle::mainBundle().pathForResource("InternalAds", "plist").value_or(""));
  MAXADS = 0;
  if (internal) {
    if (auto count = internal->objectForKey("NbrAds")) MAXADS = count->intValue();
  }
}

void GenericAdView::getOrvanex() {
  adNbr = adNbr + 1;
  if (adNbr >= MAXADS || adNbr < 0) adNbr = 0;
  loadAdImage();
  const CGSize size = imageOrvanex ? imageOrvanex->size() : CGSize{};
  adButton->setFrame(CGRectMake(size.width == 300 ? 10 : 0, 0, size.width, size.height));
  adButton->setBackgroundImage(imageOrvanex, UIControlState::Normal);
}

void GenericAdView::loadAdImage() {
  const int i = (adNbr < 0 || adNbr >= MAXADS) ? 0 : adNbr;
  imageOrvanex = nullptr;
  urlOrvanex.reset();
  const std::string number = std::to_string(i + 1);
  if (auto base = stringEntry(internal, "Image" + number)) {
    if (auto path = NSBundle::mainBundle().pathForResource(*base, "png")) {
      imageOrvanex = UIImage::imageWithContentsOfFile(*path);
    }
  }
  urlOrvanex = stringEntry(internal, "URL" + number);
}

void GenericAdView::ourAdAction() {
  if (urlOrvanex) UIApplication::sharedApplication().openURL(*urlOrvanex);
}

std::string GenericAdView::optionsPath() { return AppHome::documentsDirectory() + "/oxadopt.dat"; }

void GenericAdView::loadOptions() {
  adNbr = -1;
  const std::string path = optionsPath();
  const auto& files = NSFileManager::defaultManager();
  if (!files.fileExistsAtPath(path)) {
    // A missing file starts the rotation at the first house ad; a folder that cannot be written
    // simply leaves it missing.
    files.createFileAtPath(path, std::string(2, '\0'));
    return;
  }
  const auto bytes = files.contentsAtPath(path);
  if (bytes && !bytes->empty()) adNbr = static_cast<unsigned char>((*bytes)[0]);
  if (adNbr > MAXADS) adNbr = -1;
}

void GenericAdView::saveOptions() {
  // An existing file keeps any bytes after the first two; it is replaced atomically, so a failed
  // write leaves the old one whole.
  const auto& files = NSFileManager::defaultManager();
  auto bytes = files.contentsAtPath(optionsPath());
  if (!bytes) return;
  if (bytes->size() < 2) bytes->resize(2);
  (*bytes)[0] = static_cast<char>(adNbr % 256);
  (*bytes)[1] = 0;
  files.createFileAtPath(optionsPath(), *bytes);
}

void GenericAdView::terminate() { saveOptions(); }

void GenericAdView::ourDidReceiveAd() {
  if (!getOrvanexTimer) return;
  getOrvanexTimer->invalidate();
  getOrvanexTimer = nullptr;
  if (adButton->superview().get() == this) adButton->removeFromSuperview();
}

bool GenericAdView::isNetworkAvail() {
  if (internetConnectionStatus != 0) return true;
  internetConnectionStatus = Reachability::sharedReachability().internetConnectionStatus();
  return internetConnectionStatus != 0;
}

std::optional<PropertyList> GenericAdView::getSerial() const {
  auto params = adParams.lock();
  return params ? params->getSerial() : std::nullopt;
}
