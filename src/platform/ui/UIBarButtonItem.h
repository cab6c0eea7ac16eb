// A button of a navigation item: a title, a style and the action it sends. The bar draws it.
#pragma once
#include <functional>
#include <memory>
#include <string>

enum class UIBarButtonItemStyle { Plain, Bordered, Done };

class UIBarButtonItem {
 public:
  using Action = std::function<void()>;

  // The action must not keep its target alive by itself: make it with keptBy.
  static std::shared_ptr<UIBarButtonItem> initWithTitle(std::string title, UIBarButtonItemStyle style, Action action);

  const std::string& title() const { return title_; }
  UIBarButtonItemStyle style() const { return style_; }
  // Runs the action, as a tap on the button does.
  void sendAction() const;

 private:
  UIBarButtonItem() = default;
  std::string title_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
  Action action_;
};
