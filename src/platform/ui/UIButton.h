// A push button: per-state title, title colour, background picture and picture, drawn in the
// phone's styles (custom, rounded rectangle, light info "i").
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include "graphics/UIImage.h"
#include "ui/UIControl.h"
#include "ui/UILabel.h"

enum class UIButtonType { Custom, RoundedRect, InfoLight };

class UIButton : public UIControl {
 public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  explicit UIButton(UIButtonType type);
  const char* className() const override { return "UIButton"; }
  std::string describedText() const override { return currentTitle(); }
  std::string describedImage() const override;

  UIButtonType buttonType() const { return type_; }

  // Values set for the highlighted state fall back to the normal state's when missing.
  void setTitle(const std::string& title, UIControlState state);
  void setTitleColor(const UIColor& color, UIControlState state);
  void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
  void setImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::string titleForState(UIControlState state) const;
  UIColor titleColorForState(UIControlState state) const;
  std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;
  std::shared_ptr<UIImage> imageForState(UIControlState state) const;
  std::string currentTitle() const { return titleForState(state()); }
  std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }
  std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }

  // The label the title is drawn with; callers change its font. It is not a subview.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
  void setShowsTouchWhenHighlighted(bool shows) { change(showsTouchWhenHighlighted_, shows); }

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The button draws its own state, pictures and title label: it keeps a picture of them.
  std::uint64_t displayGeneration() const override;
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override;

 protected:
  void stateDidChange() override { updateTitleLabel(); }
  // The title label fills the button.
  void boundsDidChange() override { titleLabel_->setFrame(bounds()); }
  // The face under the picture and title when no background picture is set: the type's style.
  virtual void drawBackground(Canvas& canvas);

 private:
  void updateTitleLabel();
  void drawInfoGlyph(Canvas& canvas);
  CGRect infoGlyphCircle() const;
  CGRect imageRect() const;
  CGRect glowRect() const;

  UIButtonType type_;
  std::map<UIControlState, std::string> titles_;
  std::map<UIControlState, UIColor> titleColors_;
  std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
  std::map<UIControlState, std::shared_ptr<UIImage>> images_;
  std::shared_ptr<UILabel> titleLabel_;
  bool showsTouchWhenHighlighted_ = false;
};
