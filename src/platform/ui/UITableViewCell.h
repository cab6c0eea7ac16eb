// One row of a table: a content view for the row's own subviews (found again by tag, viewWithTag), a text label
// made on first use, an accessory at the right edge and a selection highlight. A cell with a reuse
// identifier goes back to its table when it scrolls away and is handed out again by
// dequeueReusableCellWithIdentifier.
#pragma once
#include <memory>
#include <string>
#include "ui/UIView.h"

class UILabel;

enum class UITableViewCellStyle { Default };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator };
enum class UITableViewCellSelectionStyle { None, Blue, Gray };

class UITableViewCell : public UIView {
 public:
  UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
  UITableViewCell(const CGRect& frame, std::string reuseIdentifier);
  const char* className() const override { return "UITableViewCell"; }
  std::string describedText() const override;
  void describeProperties(nlohmann::json& node) const override;
  void setFrame(const CGRect& frame) override;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  // The default style's label, made and added to the content view on first use.
  const std::shared_ptr<UILabel>& textLabel();

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type);
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { change(selectionStyle_, style); }
  bool isSelected() const { return selected_; }
  // The content's labels show their highlighted colours while the cell is selected.
  void setSelected(bool selected);

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // A plain row and a grouped row between two others fill their bounds with opaque colours; at a
  // group's ends, the rounded corners leave their rows clear in part.
  std::optional<CGRect> opaqueRect() const override;
  // The row's shape, drawn within its bounds from its own state.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }

  // Where the cell sits in a grouped table's section, which decides its rounded corners; set by
  // the table.
  enum class GroupPosition { Plain, Single, Top, Middle, Bottom };
  void setGroupPosition(GroupPosition position) { change(groupPosition_, position); }
  static constexpr CGFloat kAccessoryWidth = 30;

 private:
  void layoutContent();
  // The row's shape: a rectangle, or rounded at the corners its group position asks for.
  void fillShape(Canvas& canvas, const CGRect& b, const UIColor& color, bool stroke);

  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Blue;
  bool selected_ = false;
  GroupPosition groupPosition_ = GroupPosition::Plain;
};
