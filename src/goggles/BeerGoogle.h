// The beer-goggles joke: the player picks a preferred gender, the drinks had (0 to 10) and where
// the date comes from (camera, photo library or a blind date); the picture then shows as up to ten
// shifted, faded copies, the player rates it with stars and a verdict follows 2.5 s later.
// Nothing in the application opens it but the hosts' `open` command.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "foundation/RunLoop.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIViewController.h"

class UIActivityIndicatorView;
class UIBarButtonItem;
class UIImage;
class UIImageView;
class UILabel;

class BeerGoogle : public UIViewController, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<BeerGoogle> init();
  const char* className() const override { return "BeerGoogle"; }

  void loadView() override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;
  // Leaving the screen drops the steps it has scheduled.
  void viewWillDisappear(bool animated) override;

  void sliderAction();
  void cameraDateView();
  void albumDateView();
  void blindDateView();
  void dateView();
  void calcuateBluryImage();
  // A picker's photo: laid out through every copy the drink count uses.
  void cameraBluryImages(const std::shared_ptr<UIImage>& photo);
  // Shifts and fades the copies for n drinks.
  void setBluryImage(int n);
  void showUglyImage();
  void loadGoogleView();
  void initAllVariable();
  void setInitialImages();
  // The bundle picture "<name>.png", read once and cached; null when there is none.
  std::shared_ptr<UIImage> thumbnailImage(const std::string& name);
  void releaseCache();
  // a + a random remainder modulo |b - a|: from a up to, not including, b.
  static int getRandomIntStart(int a, int end);

  // The views, for the tests.
  const std::array<std::shared_ptr<UIImageView>, 10>& copies() const { return goodImage; }
  const std::shared_ptr<UIImageView>& verdictImage() const { return uglyImage; }
  const std::shared_ptr<UILabel>& verdictLabel() const { return resultTextLable; }
  int stars() const { return starRate; }

  static constexpr int kCopies = 10;
  static constexpr int kStars = 5;
  static constexpr double kSourceDelay = 0.3;
  static constexpr double kVerdictDelay = 2.5;

 private:
  BeerGoogle() = default;
  std::shared_ptr<BeerGoogle> self();
  std::shared_ptr<UIImageView> imageViewNamed(const std::string& name, CGPoint center);
  // The drink count: the slider's value truncated.
  int drinks() const;
  void showDialog(const char* message, const char* button);
  // The source rules of a touch on one of the three source views.
  enum class Source { Camera, Album, Blind };
  void chooseSource(Source source);
  void later(double delay, void (BeerGoogle::*step)());
  // "Try Again" and leaving the screen: no step scheduled for an earlier state runs.
  void cancelScheduledSteps();
  // Hidden, empty and not rated.
  void clearStars();

  std::shared_ptr<UIImageView> preferedImage;
  std::shared_ptr<UIImageView> male;
  std::shared_ptr<UIImageView> female;
  std::shared_ptr<UIImageView> numberImage;
  std::shared_ptr<UIImageView> photoText;
  std::shared_ptr<UIImageView> cameraButton;
  std::shared_ptr<UIImageView> albumButton;
  std::shared_ptr<UIImageView> blindDateButton;
  std::shared_ptr<UILabel> numberOfDrinks;
  std::shared_ptr<UILabel> rateLabel;
  std::shared_ptr<UILabel> resultTextLable;
  std::vector<std::string> resultList;
  std::array<std::shared_ptr<UIImageView>, kCopies> goodImage;
  std::shared_ptr<UIImageView> uglyImage;
  std::shared_ptr<UIImageView> wordBox;
  std::shared_ptr<UIBarButtonItem> bookmarkBtn;
  struct StarStruct {
    std::shared_ptr<UIImageView> star;
    bool isRated = false;
  };
  std::array<StarStruct, kStars> starStruct;
  bool isFemale = false, isMale = false;
  bool isCamera = false, isAlbum = false, isBlind = false;
  bool isSlide = false;
  bool isStarSelected = false;
  int starRate = 0;
  std::map<std::string, std::shared_ptr<UIImage>> thumbnailCache;
  std::shared_ptr<UIImage> thumbnail;
  std::string thumbnailFile;
  std::shared_ptr<UIActivityIndicatorView> activityIndicator;
  bool isCameraPresent = true;
  std::vector<RunLoop::TaskId> scheduled_;  // the source and verdict steps still to run
};
