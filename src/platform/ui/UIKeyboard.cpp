#include "ui/UIKeyboard.h"
#include "foundation/LaunchContext.h"
#include <cctype>
#include "ui/UITextField.h"
#include "ui/UIWindow.h"

namespace {
constexpr CGFloat kRowPitch = 54;
constexpr CGFloat kRowTop = 6;
constexpr CGFloat kKeyHeight = 42;
constexpr CGFloat kKeyPitch = 32;
constexpr CGFloat kKeyWidth = 26;
constexpr CGFloat kRadius = 5;

const UIColor kBackTop = UIColor::colorWithRed(0.66f, 0.68f, 0.73f, 1);
const UIColor kBackBottom = UIColor::colorWithRed(0.51f, 0.53f, 0.59f, 1);
const UIColor kLightTop = UIColor::colorWithWhite(0.99f, 1);
const UIColor kLightBottom = UIColor::colorWithRed(0.86f, 0.87f, 0.89f, 1);
const UIColor kDarkTop = UIColor::colorWithRed(0.60f, 0.63f, 0.68f, 1);
const UIColor kDarkBottom = UIColor::colorWithRed(0.47f, 0.50f, 0.56f, 1);
const UIColor kBlueTop = UIColor::colorWithRed(0.33f, 0.56f, 0.98f, 1);
const UIColor kBlueBottom = UIColor::colorWithRed(0.11f, 0.36f, 0.87f, 1);
const UIColor kPressedTop = UIColor::colorWithRed(0.70f, 0.72f, 0.76f, 1);
const UIColor kPressedBottom = UIColor::colorWithRed(0.58f, 0.60f, 0.65f, 1);
const UIColor kShadow = UIColor::colorWithWhite(0.15f, 0.55f);
const UIColor kInk = UIColor::colorWithWhite(0.08f, 1);

// The field being edited and the keyboard serving it, in this launch.
struct Editing {
  std::weak_ptr<UITextField> responder;
  std::weak_ptr<UIKeyboard> keyboard;
};
std::weak_ptr<UITextField>& responderSlot() { return LaunchContext::current().part<Editing>().responder; }
std::weak_ptr<UIKeyboard>& keyboardSlot() { return LaunchContext::current().part<Editing>().keyboard; }

CGFloat rowTop(int row) { return kRowTop + static_cast<CGFloat>(row) * kRowPitch; }

CGRect outset(const CGRect& r, CGFloat dx, CGFloat dy) {
  return CGRectMake(r.origin.x - dx, r.origin.y - dy, r.size.width + 2 * dx, r.size.height + 2 * dy);
}
// A key's face: a rounded rectangle shaded from `top` to `bottom` in bands.
void fillRoundedGradient(Canvas& canvas, const CGRect& r, const UIColor& top, const UIColor& bottom) {
  constexpr int kBands = 8;
  const CGFloat band = r.size.height / kBands;
  for (int i = 0; i < kBands; ++i) {
    const float t = static_cast<float>(i) / (kBands - 1);
    const UIColor c = UIColor::colorWithRed(top.red + (bottom.red - top.red) * t, top.green + (bottom.green - top.green) * t,
                                            top.blue + (bottom.blue - top.blue) * t, 1);
    canvas.save();
    canvas.clipToRect(CGRectMake(r.minX(), r.minY() + static_cast<CGFloat>(i) * band, r.size.width, band + 0.5f));
    canvas.fillRoundedRect(r, kRadius, c);
    canvas.restore();
  }
}
}  // namespace

UIKeyboard::UIKeyboard(const CGRect& frame) : UIView(frame) { layoutKeys(); }

std::shared_ptr<UITextField> UIKeyboard::activeField() {
  auto field = responderSlot().lock();
  if (field && field->window()) return field;
  // The field has gone, or its screen has left the window: the keyboard goes with it.
  responderSlot().reset();
  if (auto keyboard = keyboardSlot().lock()) keyboard->removeFromSuperview();
  return nullptr;
}

std::shared_ptr<UIKeyboard> UIKeyboard::shown() {
  auto keyboard = keyboardSlot().lock();
  return keyboard && keyboard->superview() && keyboard->isServing() ? keyboard : nullptr;
}

bool UIKeyboard::keyPressed(UIKey key) {
  auto field = activeField();
  if (field && key == UIKey::Return) {
    field->returnKeyPressed();
    return true;
  }
  if (field && key == UIKey::Backspace) {
    field->deleteBackward();
    followField();
    return true;
  }
  return field ? field->keyPressed(key) : UIView::keyPressed(key);
}

bool UIKeyboard::typeText(const std::string& text) {
  auto field = activeField();
  if (!field) return false;
  field->insertText(text);
  followField();
  return true;
}

void UIKeyboard::attach(const std::shared_ptr<UITextField>& field) {
  auto* window = field->window();
  if (!window) return;
  responderSlot() = field;
  auto keyboard = keyboardSlot().lock();
  if (!keyboard || keyboard->window() != window) {
    const CGRect b = window->bounds();
    keyboard = std::make_shared<UIKeyboard>(CGRectMake(0, b.maxY() - kHeight, b.size.width, kHeight));
    keyboardSlot() = keyboard;
  }
  keyboard->page_ = Page::Letters;
  keyboard->pressed_ = -1;
  keyboard->layoutKeys();
  keyboard->followField();
  window->addSubview(keyboard);  // on top of the screens (dialogs shown later go over it)
}

void UIKeyboard::detach(const UITextField& field) {
  if (responderSlot().lock().get() != &field) return;
  responderSlot().reset();
  if (auto keyboard = keyboardSlot().lock()) keyboard->removeFromSuperview();
}

const UITextField* UIKeyboard::firstResponder() { return responderSlot().lock().get(); }

bool UIKeyboard::isServing() const {
  auto field = responderSlot().lock();
  return field && field->window() == window();
}

void UIKeyboard::layoutKeys() {
  keys_.clear();
  const auto row = [this](const std::string& labels, int r, CGFloat x, CGFloat width, CGFloat pitch) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      keys_.push_back({KeyKind::Character,
                       CGRectMake(x + static_cast<CGFloat>(i) * pitch, rowTop(r), width, kKeyHeight),
                       std::string(1, labels[i])});
    }
  };
  if (page_ == Page::Letters) {
    row("QWERTYUIOP", 0, 3, kKeyWidth, kKeyPitch);
    row("ASDFGHJKL", 1, 19, kKeyWidth, kKeyPitch);
    keys_.push_back({KeyKind::Shift, CGRectMake(3, rowTop(2), 36, kKeyHeight), ""});
    row("ZXCVBNM", 2, 51, kKeyWidth, kKeyPitch);
  } else {
    row("1234567890", 0, 3, kKeyWidth, kKeyPitch);
    row("-/:;()$&@\"", 1, 3, kKeyWidth, kKeyPitch);
    row(".,?!'", 2, 51, 40, 46);
  }
  keys_.push_back({KeyKind::Backspace, CGRectMake(281, rowTop(2), 36, kKeyHeight), ""});
  keys_.push_back({KeyKind::Page, CGRectMake(3, rowTop(3), 76, kKeyHeight), page_ == Page::Letters ? ".?123" : "ABC"});
  keys_.push_back({KeyKind::Space, CGRectMake(85, rowTop(3), 150, kKeyHeight), "space"});
  auto field = responderSlot().lock();
  const bool done = field && field->returnKeyType() == UIReturnKeyType::Done;
  keys_.push_back({KeyKind::Return, CGRectMake(241, rowTop(3), 76, kKeyHeight), done ? "Done" : "return"});
}

int UIKeyboard::keyAt(CGPoint point) const {
  // The gaps between keys belong to the nearest key.
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (outset(keys_[i].frame, 3, 6).contains(point)) return static_cast<int>(i);
  }
  return -1;
}

void UIKeyboard::followField() {
  auto field = responderSlot().lock();
  shifted_ = field && field->autocapitalizationType() == UITextAutocapitalizationType::Sentences &&
             field->text().empty();
}

void UIKeyboard::press(const Key& key) {
  auto field = activeField();
  if (!field) return;
  switch (key.kind) {
    case KeyKind::Character: {
      std::string text = key.label;
      if (page_ == Page::Letters && !shifted_) text[0] = static_cast<char>(std::tolower(text[0]));
      typeText(text);
      break;
    }
    case KeyKind::Space:
      typeText(" ");
      break;
    case KeyKind::Shift:
      shifted_ = !shifted_;
      break;
    case KeyKind::Backspace:
      keyPressed(UIKey::Backspace);
      break;
    case KeyKind::Page:
      page_ = page_ == Page::Letters ? Page::Numbers : Page::Letters;
      layoutKeys();
      break;
    case KeyKind::Return:
      keyPressed(UIKey::Return);
      break;
  }
}

void UIKeyboard::render(Canvas& canvas) {
  if (isServing()) UIView::render(canvas);
}

std::shared_ptr<UIView> UIKeyboard::hitTest(CGPoint point) {
  return isServing() ? UIView::hitTest(point) : nullptr;
}

void UIKeyboard::touchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  pressed_ = keyAt((*touches.begin())->locationInView(this));
}

void UIKeyboard::touchesMoved(const std::set<UITouch*>& touches, UIEvent*) {
  pressed_ = keyAt((*touches.begin())->locationInView(this));
}

void UIKeyboard::touchesEnded(const std::set<UITouch*>& touches, UIEvent*) {
  const int key = keyAt((*touches.begin())->locationInView(this));
  pressed_ = -1;
  if (key >= 0) press(keys_[static_cast<std::size_t>(key)]);
}

void UIKeyboard::touchesCancelled(const std::set<UITouch*>&, UIEvent*) { pressed_ = -1; }

void UIKeyboard::drawKey(Canvas& canvas, const Key& key, bool pressed) const {
  const bool light = key.kind == KeyKind::Character || key.kind == KeyKind::Space ||
                     (key.kind == KeyKind::Shift && shifted_);
  const CGRect f = key.frame;
  canvas.fillRoundedRect(CGRectMake(f.minX(), f.minY() + 1, f.size.width, f.size.height), kRadius, kShadow);
  if (pressed) {
    fillRoundedGradient(canvas, f, kPressedTop, kPressedBottom);
  } else if (key.kind == KeyKind::Return) {
    fillRoundedGradient(canvas, f, kBlueTop, kBlueBottom);
  } else if (light) {
    fillRoundedGradient(canvas, f, kLightTop, kLightBottom);
  } else {
    fillRoundedGradient(canvas, f, kDarkTop, kDarkBottom);
  }

  const UIColor ink = light ? kInk : UIColor::whiteColor();
  const CGFloat cx = f.midX(), cy = f.midY();
  if (key.kind == KeyKind::Shift) {
    const CGPoint arrow[] = {{cx, cy - 10}, {cx + 10, cy}, {cx + 5, cy}, {cx + 5, cy + 9},
                             {cx - 5, cy + 9}, {cx - 5, cy}, {cx - 10, cy}};
    for (std::size_t i = 0; i < std::size(arrow); ++i) {
      canvas.strokeLine(arrow[i], arrow[(i + 1) % std::size(arrow)], ink, 1.5f);
    }
    return;
  }
  if (key.kind == KeyKind::Backspace) {
    const CGPoint outline[] = {{cx - 12, cy}, {cx - 5, cy - 8}, {cx + 11, cy - 8}, {cx + 11, cy + 8}, {cx - 5, cy + 8}};
    for (std::size_t i = 0; i < std::size(outline); ++i) {
      canvas.strokeLine(outline[i], outline[(i + 1) % std::size(outline)], ink, 1.5f);
    }
    canvas.strokeLine(CGPointMake(cx - 1, cy - 4), CGPointMake(cx + 7, cy + 4), ink, 1.5f);
    canvas.strokeLine(CGPointMake(cx - 1, cy + 4), CGPointMake(cx + 7, cy - 4), ink, 1.5f);
    return;
  }
  const bool character = key.kind == KeyKind::Character;
  const UIFont font = character ? UIFont::systemFontOfSize(22) : UIFont::boldSystemFontOfSize(15);
  const UIColor color = key.kind == KeyKind::Space ? UIColor::colorWithWhite(0.45f, 1) : ink;
  const CGSize size = canvas.measureText(key.label, font, 0);
  canvas.drawText(key.label, CGRectMake(f.minX(), cy - size.height / 2, f.size.width, size.height), font, color,
                  UITextAlignment::Center);
}

void UIKeyboard::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  canvas.fillVerticalGradient(b, kBackTop, kBackBottom);
  canvas.strokeLine(CGPointMake(b.minX(), b.minY() + 0.5f), CGPointMake(b.maxX(), b.minY() + 0.5f),
                    UIColor::colorWithWhite(0.25f, 1), 1);
  for (std::size_t i = 0; i < keys_.size(); ++i) drawKey(canvas, keys_[i], static_cast<int>(i) == pressed_);
}
