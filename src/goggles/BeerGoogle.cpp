#include "goggles/BeerGoogle.h"
#include <algorithm>
#include <cstdlib>
#include <utility>
#include "foundation/ClassRegistry.h"
#include "foundation/KeptBy.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Random.h"
#include "foundation/SharedAs.h"
#include "foundation/RunLoop.h"
#include "foundation/StringFormat.h"
#include "goggles/GogglesGlobals.h"
#include "goggles/PhotoController.h"
#include "goggles/RootViewController.h"
#include "graphics/UIImage.h"
#include "services/UIImagePickerController.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIBarButtonItem.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UIWindow.h"

namespace {
const char* const kIntro =
    "What\u2019s your dream date?\nWhat\u2019s your preferred gender?\nJust specify the number of drinks you\u2019ve "
    "had and where the photo is.\nThen you get to rate your \u201cdate\u201d.\n\nPress START to begin.";
const char* const kNoGender = "You have not selected gender.";
const char* const kNoDrinks = "Please select number of drinks.";
const char* const kNoCamera =
    "This device does not have a camera.  Wow, you must really be drunk!\n\nPlease select another Photo source.";
const CGPoint kScreenCentre{160, 240};
constexpr int kBlindDates = 13;
constexpr int kVerdicts = 9;

// Opened by name from the hosts; nothing in the application opens it.
const ClassRegistry<UIViewController>::Entry registration("BeerGoogle", [] { return BeerGoogle::init(); });

bool shown(const UIView& view) { return view.alpha() == 1.0f; }

// One copy's part of a row of the layout: moved down or right by k times the slider's value.
struct Shift {
  int copy;
  bool down;
  float k;
  float alpha;
};
struct Row {
  float firstAlpha;
  std::vector<Shift> shifts;
};
const std::vector<Shift> kFive = {{1, true, 2, 0.5f}, {2, true, 3, 0.3f}, {3, true, 4, 0.4f}, {4, true, 5, 0.2f}};
const Row kRows[] = {
    {1.0f, {}},
    {0.5f, {}},
    {1.0f, {{1, true, 2, 0.4f}}},
    {1.0f, {{1, true, 2, 0.5f}, {2, true, 3, 0.3f}}},
    {1.0f, {kFive.begin(), kFive.begin() + 3}},
    {1.0f, kFive},
    {1.0f, {{1, true, 2, 0.5f}, {2, true, 3, 0.3f}, {3, true, 4, 0.4f}, {4, true, 5, 0.2f}, {5, false, 2, 0.1f}}},
    {1.0f,
     {{1, true, 2, 0.5f}, {2, true, 3, 0.3f}, {3, true, 4, 0.4f}, {4, true, 5, 0.8f}, {5, false, 2, 0.6f},
      {6, false, 3, 0.2f}}},
    {1.0f,
     {{1, true, 4, 0.5f}, {2, true, 3, 0.3f}, {3, true, 2, 0.4f}, {4, true, 1, 0.6f}, {5, false, 2, 0.5f},
      {6, false, 3, 0.4f}, {7, false, 4, 0.2f}}},
    {1.0f,
     {{1, true, 5, 0.5f}, {2, true, 4, 0.3f}, {3, true, 3, 0.2f}, {4, true, 2, 0.4f}, {5, true, 1, 0.3f},
      {6, false, 2, 0.2f}, {7, false, 3, 0.1f}, {8, false, 4, 0.4f}}},
    {1.0f,
     {{1, true, 4, 0.5f}, {2, true, 3, 0.4f}, {3, true, 2, 0.3f}, {4, true, 1, 0.2f}, {5, false, 2, 0.5f},
      {6, false, 3, 0.4f}, {7, false, 4, 0.3f}, {8, false, 5, 0.2f}, {9, false, 6, 0.1f}}},
};
}  // namespace

std::shared_ptr<BeerGoogle> BeerGoogle::init() {
  std::shared_ptr<BeerGoogle> screen(new BeerGoogle());
  auto title = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 25));
  title->setText("Beer Goggles");
  title->setFont(UIFont::systemFontOfSize(17));
  title->setTextColor(UIColor::whiteColor());
  title->setBackgroundColor(UIColor::clearColor());
  title->setTextAlignment(UITextAlignment::Center);
  title->setAdjustsFontSizeToFitWidth(true);
  screen->navigationItem().setTitleView(title);
  // Nothing else fills the pictures of the blind dates and the verdicts: the bundle's art does.
  if (goodImageArray->empty()) {
    for (int i = 0; i < kBlindDates; ++i) goodImageArray->push_back(screen->thumbnailImage("blinddate-" + std::to_string(i)));
  }
  if (uglyImageArray->empty()) {
    for (int i = 0; i < kVerdicts; ++i) uglyImageArray->push_back(screen->thumbnailImage("verdict-" + std::to_string(i)));
  }
  return screen;
}

std::shared_ptr<BeerGoogle> BeerGoogle::self() { return sharedAs<BeerGoogle>(this); }

std::shared_ptr<UIImage> BeerGoogle::thumbnailImage(const std::string& name) {
  if (auto it = thumbnailCache.find(name); it != thumbnailCache.end()) return thumbnail = it->second;
  thumbnailFile = stringWithFormat("%s/%s.png", NSBundle::mainBundle().resourcePath().c_str(), name.c_str());
  thumbnail = NSFileManager::defaultManager().fileExistsAtPath(thumbnailFile)
                  ? UIImage::imageWithContentsOfFile(thumbnailFile)
                  : nullptr;
  if (thumbnail) thumbnailCache[name] = thumbnail;
  return thumbnail;
}

void BeerGoogle::releaseCache() { thumbnailCache.clear(); }

int BeerGoogle::getRandomIntStart(int a, int end) {
  const unsigned span = static_cast<unsigned>(std::abs(end - a));
  return a + static_cast<int>((arc4random() >> 1) % span);
}

int BeerGoogle::drinks() const { return timerbar.get() ? static_cast<int>(timerbar.get()->value()) : 0; }

std::shared_ptr<UIImageView> BeerGoogle::imageViewNamed(const std::string& name, CGPoint center) {
  auto view = std::make_shared<UIImageView>(thumbnailImage(name));
  view->setCenter(center);
  return view;
}

void BeerGoogle::later(double delay, void (BeerGoogle::*step)()) {
  // The run loop keeps the screen alive until the step has run or has been cancelled.
  const auto id = std::make_shared<RunLoop::TaskId>();
  *id = RunLoop::main().schedule(delay, [screen = self(), step, id] {
    std::erase(screen->scheduled_, *id);
    ((*screen).*step)();
  });
  scheduled_.push_back(*id);
}

void BeerGoogle::cancelScheduledSteps() {
  const auto keep = self();  // the steps dropped here may hold the last reference
  for (const auto id : std::exchange(scheduled_, {})) RunLoop::main().cancel(id);
  activityIndicator->stopAnimating();  // the photo-library step would have stopped it
}

void BeerGoogle::viewWillDisappear(bool) { cancelScheduledSteps(); }

void BeerGoogle::loadView() {
  isCameraPresent = true;
  auto root = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(UIColor::blackColor());
  setView(root);

  preferedImage = imageViewNamed("preferred", {120, 50});
  root->addSubview(preferedImage);
  female = imageViewNamed("Female2", {90, 100});
  root->addSubview(female);
  male = imageViewNamed("male2", {210, 100});
  root->addSubview(male);
  numberImage = imageViewNamed("number", {120, 170});
  root->addSubview(numberImage);

  timerbar = std::make_shared<UISlider>(CGRectMake(0, 0, 200, 30));
  timerbar.get()->setCenter(CGPointMake(140, 230));
  timerbar.get()->setBackgroundColor(UIColor::clearColor());
  for (auto [name, minimum] : {std::pair{"orangeslide", true}, std::pair{"yellowslide", false}}) {
    auto image = thumbnailImage(name);
    auto track = image ? image->stretchableImageWithLeftCapWidth(10, 0) : nullptr;
    if (minimum) {
      timerbar.get()->setMinimumTrackImage(track, UIControlState::Normal);
    } else {
      timerbar.get()->setMaximumTrackImage(track, UIControlState::Normal);
    }
  }
  timerbar.get()->setThumbImage(thumbnailImage("Pull_button"), UIControlState::Normal);
  timerbar.get()->setContinuous(true);
  timerbar.get()->setUserInteractionEnabled(true);
  timerbar.get()->addTarget(self(), &BeerGoogle::sliderAction, UIControlEvents::ValueChanged);
  root->addSubview(timerbar.get());

  numberOfDrinks = std::make_shared<UILabel>(CGRectMake(0, 0, 200, 30));
  numberOfDrinks->setCenter(CGPointMake(230, 200));
  numberOfDrinks->setTextAlignment(UITextAlignment::Left);
  numberOfDrinks->setFont(UIFont::boldSystemFontOfSize(17));
  numberOfDrinks->setTextColor(UIColor::redColor());
  numberOfDrinks->setBackgroundColor(UIColor::clearColor());
  root->addSubview(numberOfDrinks);

  photoText = imageViewNamed("PhotoText", {70, 300});
  root->addSubview(photoText);
  cameraButton = imageViewNamed("camera", {70, 350});
  root->addSubview(cameraButton);
  albumButton = imageViewNamed("album", {150, 350});
  root->addSubview(albumButton);
  blindDateButton = imageViewNamed("blind", {225, 350});
  root->addSubview(blindDateButton);

  bookmarkBtn = UIBarButtonItem::initWithTitle("Try Again", UIBarButtonItemStyle::Plain,
                                               keptBy(self(), &BeerGoogle::loadGoogleView));
  navigationItem().setRightBarButtonItem(bookmarkBtn);

  for (auto& copy : goodImage) {
    copy = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 480));
    copy->setCenter(kScreenCentre);
    copy->setAlpha(0);
    root->addSubview(copy);
  }
  uglyImage = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 480));
  uglyImage->setCenter(kScreenCentre);
  uglyImage->setAlpha(0);
  root->addSubview(uglyImage);

  rateLabel = std::make_shared<UILabel>(CGRectMake(0, 0, 80, 30));
  rateLabel->setCenter(CGPointMake(160, 370));
  rateLabel->setTextAlignment(UITextAlignment::Center);
  rateLabel->setFont(UIFont::boldSystemFontOfSize(20));
  rateLabel->setTextColor(UIColor::yellowColor());
  rateLabel->setBackgroundColor(UIColor::blackColor());
  rateLabel->setText("RATE");
  rateLabel->setAlpha(0);
  root->addSubview(rateLabel);

  resultList = {"WARNING:Excess drinking can lead to undesirable hookups", "Looked a lot better after a few beers eh? ",
                "Your momma warned you not to go out drinking! ", "The bad news is, YOU'RE ENGAGED!"};

  resultTextLable = std::make_shared<UILabel>(CGRectMake(10, 10, 300, 50));
  resultTextLable->setCenter(CGPointMake(160, 390));
  resultTextLable->setTextAlignment(UITextAlignment::Center);
  resultTextLable->setNumberOfLines(3);
  resultTextLable->setText("");
  resultTextLable->setFont(UIFont::fontWithName("Arial", 20));
  resultTextLable->setTextColor(UIColor::redColor());
  resultTextLable->setBackgroundColor(UIColor::clearColor());
  root->addSubview(resultTextLable);

  wordBox = std::make_shared<UIImageView>(thumbnailImage("word_box"));
  wordBox->setFrame(CGRectMake(0, 0, 300, 50));
  wordBox->setCenter(CGPointMake(160, 390));
  wordBox->setAlpha(0);
  root->addSubview(wordBox);

  for (int i = 0; i < kStars; ++i) {
    auto& star = starStruct[static_cast<std::size_t>(i)];
    star.star = std::make_shared<UIImageView>(CGRectMake(0, 0, 25, 22));
    star.star->setImage(thumbnailImage("starEmpty"));
    star.star->setCenter(CGPointMake(60 + 50 * i, 410));
    star.star->setAlpha(0);
    star.isRated = false;
    root->addSubview(star.star);
  }

  activityIndicator = std::make_shared<UIActivityIndicatorView>(CGRectMake(0, 0, 40, 40));
  activityIndicator->setCenter(CGPointMake(160, 243));
  activityIndicator->setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle::WhiteLarge);
  root->addSubview(activityIndicator);

  showDialog(kIntro, "START");
  initAllVariable();
}

void BeerGoogle::showDialog(const char* message, const char* button) {
  UIAlertView::initWithTitle("", message, sharedAs<UIAlertViewDelegate>(this), button)->show();
}

void BeerGoogle::sliderAction() {
  numberOfDrinks->setText(stringWithFormat("%d", drinks()));
  isSlide = true;
}

void BeerGoogle::touchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  if (touches.empty() || !isViewLoaded()) return;
  const CGPoint p = (*touches.begin())->locationInView(view().get());
  const auto hit = [&](const std::shared_ptr<UIImageView>& v) { return v->frame().contains(p); };
  if (hit(female) && !isFemale && shown(*female)) {
    female->setImage(thumbnailImage("Female"));
    male->setImage(thumbnailImage("male2"));
    isFemale = true;
    isMale = false;
  } else if (hit(male) && !isMale && shown(*male)) {
    female->setImage(thumbnailImage("Female2"));
    male->setImage(thumbnailImage("male"));
    isMale = true;
    isFemale = false;
  } else if (hit(cameraButton) && !isCamera && shown(*cameraButton)) {
    chooseSource(Source::Camera);
  } else if (hit(albumButton) && !isAlbum && shown(*albumButton)) {
    chooseSource(Source::Album);
  } else if (hit(blindDateButton) && !isBlind && shown(*blindDateButton)) {
    chooseSource(Source::Blind);
  } else if (!isCamera && !isAlbum && !isBlind) {
    return;
  } else {
    for (int i = 0; i < kStars; ++i) {
      auto& star = starStruct[static_cast<std::size_t>(i)];
      if (!hit(star.star) || star.isRated || !shown(*star.star)) continue;
      if (i > 0 && !starStruct[static_cast<std::size_t>(i - 1)].isRated) continue;
      star.star->setImage(thumbnailImage("starFill"));
      star.isRated = true;
      starRate += 1;
      break;
    }
  }
}

void BeerGoogle::chooseSource(Source source) {
  if (!isFemale && !isMale) return showDialog(kNoGender, "Ok");
  if (!isSlide) return showDialog(kNoDrinks, "Ok");
  cameraButton->setImage(thumbnailImage(source == Source::Camera ? "cameraClick" : "camera"));
  albumButton->setImage(thumbnailImage(source == Source::Album ? "album2" : "album"));
  blindDateButton->setImage(thumbnailImage(source == Source::Blind ? "blind2" : "blind"));
  isCamera = source != Source::Album;
  isAlbum = source == Source::Album;
  isBlind = source == Source::Blind;
  switch (source) {
    case Source::Camera:
      return later(kSourceDelay, &BeerGoogle::cameraDateView);
    case Source::Album:
      activityIndicator->startAnimating();
      return later(kSourceDelay, &BeerGoogle::albumDateView);
    case Source::Blind:
      return later(kSourceDelay, &BeerGoogle::blindDateView);
  }
}

void BeerGoogle::touchesEnded(const std::set<UITouch*>&, UIEvent*) {
  if (starRate > 0 && !isStarSelected) {
    isStarSelected = true;
    later(kVerdictDelay, &BeerGoogle::showUglyImage);
  }
}

void BeerGoogle::dateView() {
  for (const auto& v : {preferedImage, female, male, numberImage}) v->setAlpha(0);
  numberOfDrinks->setAlpha(0);
  timerbar.get()->setAlpha(0);
  timerbar.get()->setHidden(true);
  for (const auto& v : {photoText, cameraButton, albumButton, blindDateButton}) v->setAlpha(0);
  rateLabel->setAlpha(1);
  for (auto& star : starStruct) star.star->setAlpha(1);
}

void BeerGoogle::cameraDateView() {
  activityIndicator->startAnimating();
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
    activityIndicator->stopAnimating();
    isCameraPresent = false;
    return showDialog(kNoCamera, "CONTINUE");
  }
  auto picker = RootViewController::init();
  picker->setBeer_obj(self());
  auto delegate = UIApplication::sharedApplication().delegate();
  if (auto window = delegate ? delegate->window() : nullptr) window->addSubview(picker->view());
  dateView();
  activityIndicator->stopAnimating();
}

void BeerGoogle::albumDateView() {
  auto picker = PhotoController::init();
  picker->setBeer_Obj(self());
  if (auto* navigation = navigationController()) navigation->presentModalViewController(picker, true);
  dateView();
  activityIndicator->stopAnimating();
}

void BeerGoogle::blindDateView() {
  dateView();
  calcuateBluryImage();
}

void BeerGoogle::calcuateBluryImage() {
  const int k = isFemale ? getRandomIntStart(0, 9) : getRandomIntStart(10, 13);
  const auto& dates = goodImageArray.get();
  cameraBluryImages(static_cast<std::size_t>(k) < dates.size() ? dates[static_cast<std::size_t>(k)] : nullptr);
}

void BeerGoogle::cameraBluryImages(const std::shared_ptr<UIImage>& photo) {
  const int n = drinks();
  for (int i = 0; i <= std::min(n, kCopies - 1); ++i) goodImage[static_cast<std::size_t>(i)]->setImage(photo);
  setBluryImage(n);
}

void BeerGoogle::setBluryImage(int n) {
  if (n < 0 || n > 10) return;
  const Row& row = kRows[n];
  const float v = timerbar.get()->value();
  goodImage[0]->setAlpha(row.firstAlpha);
  for (const Shift& shift : row.shifts) {
    auto& copy = goodImage[static_cast<std::size_t>(shift.copy)];
    CGPoint c = copy->center();
    (shift.down ? c.y : c.x) += shift.k * v;
    copy->setCenter(c);
    copy->setAlpha(shift.alpha);
  }
}

void BeerGoogle::showUglyImage() {
  rateLabel->setAlpha(0);
  for (int i = 0; i <= std::min(drinks(), kCopies - 1); ++i) {
    goodImage[static_cast<std::size_t>(i)]->setAlpha(0);
    goodImage[static_cast<std::size_t>(i)]->setCenter(kScreenCentre);
  }
  clearStars();
  const auto& verdicts = uglyImageArray.get();
  const auto pick = static_cast<std::size_t>(getRandomIntStart(0, 9));
  uglyImage->setImage(pick < verdicts.size() ? verdicts[pick] : nullptr);
  uglyImage->setAlpha(1);
  resultTextLable->setText(stringWithFormat("%s", resultList[arc4random() % resultList.size()].c_str()));
  wordBox->setAlpha(1);
  resultTextLable->setAlpha(1);
}

void BeerGoogle::clearStars() {
  for (auto& star : starStruct) {
    star.star->setAlpha(0);
    star.star->setImage(thumbnailImage("starEmpty"));
    star.isRated = false;
  }
}

void BeerGoogle::loadGoogleView() {
  cancelScheduledSteps();
  for (int i = 0; i <= std::min(drinks(), kCopies - 1); ++i) goodImage[static_cast<std::size_t>(i)]->setAlpha(0);
  clearStars();  // the next rating starts afresh
  uglyImage->setAlpha(0);
  initAllVariable();
  setInitialImages();
}

void BeerGoogle::initAllVariable() {
  isFemale = isMale = isSlide = isCamera = isAlbum = isBlind = isStarSelected = false;
  starRate = 0;
  wordBox->setAlpha(0);
  resultTextLable->setAlpha(0);
  timerbar.get()->setMinimumValue(0);
  timerbar.get()->setMaximumValue(10);
  for (const auto& v : {preferedImage, female, male, numberImage}) v->setAlpha(1);
  numberOfDrinks->setAlpha(1);
  timerbar.get()->setAlpha(1);
  timerbar.get()->setHidden(false);
  for (const auto& v : {photoText, cameraButton, albumButton, blindDateButton}) v->setAlpha(1);
  timerbar.get()->setValue(0);
  rateLabel->setAlpha(0);
  numberOfDrinks->setText(stringWithFormat("%d", drinks()));
  for (auto& copy : goodImage) {
    copy->setAlpha(0);
    copy->setCenter(kScreenCentre);
  }
}

void BeerGoogle::setInitialImages() {
  female->setImage(thumbnailImage("Female2"));
  male->setImage(thumbnailImage("male2"));
  cameraButton->setImage(thumbnailImage("camera"));
  albumButton->setImage(thumbnailImage("album"));
  blindDateButton->setImage(thumbnailImage("blind"));
}

void BeerGoogle::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  if (isCameraPresent) return;
  initAllVariable();
  setInitialImages();
  isCameraPresent = true;
}
