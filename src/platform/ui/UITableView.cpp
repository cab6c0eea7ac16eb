#include "ui/UITableView.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
constexpr CGFloat kGroupMargin = 10;   // left and right of the groups, above the first
constexpr CGFloat kGroupGap = 20;      // between two groups, and below the last
const UIColor kGroupBackground = UIColor::colorWithRed(0.77f, 0.80f, 0.83f, 1);
const UIColor kGroupStripe = UIColor::colorWithRed(0.80f, 0.83f, 0.86f, 1);
const UIColor kSeparator = UIColor::colorWithWhite(0.88f, 1);
}  // namespace

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
  // A grouped table without a colour of its own shows the striped background.
  if (style_ == UITableViewStyle::Plain) setBackgroundColor(UIColor::whiteColor());
}

UITableView::~UITableView() = default;

void UITableView::describeProperties(nlohmann::json& node) const {
  node["style"] = style_ == UITableViewStyle::Plain ? "plain" : "grouped";
  node["contentOffset"] = contentOffset().y;
}

void UITableView::setFrame(const CGRect& frame) {
  UIScrollView::setFrame(frame);
  if (!loaded_) return;
  setContentSize(CGSizeMake(bounds().size.width, contentHeight_));
  layoutCells();  // the cells take the new width
}

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
  dataSource_ = dataSource;
  loaded_ = false;
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
  delegate_ = delegate;
  loaded_ = false;
}

void UITableView::setRowHeight(CGFloat height) {
  rowHeight_ = height;
  loaded_ = false;
}

void UITableView::didMoveToWindow() {
  if (window()) loadIfNeeded();
}

void UITableView::reloadData() {
  loaded_ = false;
  if (window()) loadIfNeeded();
}

void UITableView::loadIfNeeded() {
  if (loaded_) return;
  loaded_ = true;
  selected_.reset();
  for (const auto& [path, cell] : std::map(visible_)) recycle(cell);
  visible_.clear();
  computeGeometry();
  setContentSize(CGSizeMake(bounds().size.width, contentHeight_));
  layoutCells();
}

void UITableView::computeGeometry() {
  sections_.clear();
  auto source = dataSource_.lock();
  auto delegate = delegate_.lock();
  const bool grouped = style_ == UITableViewStyle::Grouped;
  CGFloat y = grouped ? kGroupMargin : 0;
  const int sectionCount = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
  for (int s = 0; s < sectionCount; ++s) {
    std::vector<Row> rows;
    const int rowCount = std::max(0, source->tableViewNumberOfRowsInSection(*this, s));
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
      const auto asked = delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
      const CGFloat height = std::max<CGFloat>(0, asked.value_or(rowHeight_));
      rows.push_back({y, height});
      y += height;
    }
    if (grouped && rowCount > 0) y += kGroupGap;
    sections_.push_back(std::move(rows));
  }
  if (grouped && y > kGroupMargin) y -= kGroupGap - kGroupMargin;  // a margin, not a gap, below the last
  contentHeight_ = y;
}

int UITableView::numberOfSections() {
  loadIfNeeded();
  return static_cast<int>(sections_.size());
}

int UITableView::numberOfRowsInSection(int section) {
  loadIfNeeded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].size());
}

bool UITableView::exists(NSIndexPath p) const {
  return p.section >= 0 && p.section < static_cast<int>(sections_.size()) && p.row >= 0 &&
         p.row < static_cast<int>(sections_[static_cast<std::size_t>(p.section)].size());
}

CGRect UITableView::rectForRowAtIndexPath(NSIndexPath p) {
  loadIfNeeded();
  if (!exists(p)) return {};
  const Row& row = sections_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
  const CGFloat inset = style_ == UITableViewStyle::Grouped ? kGroupMargin : 0;
  return CGRectMake(inset, row.top, bounds().size.width - 2 * inset, row.height);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
  loadIfNeeded();
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& rows = sections_[s];
    auto it = std::upper_bound(rows.begin(), rows.end(), point.y, [](CGFloat y, const Row& r) { return y < r.top; });
    if (it == rows.begin()) continue;
    --it;
    const NSIndexPath path{static_cast<int>(s), static_cast<int>(it - rows.begin())};
    if (rectForRowAtIndexPath(path).contains(point)) return path;
  }
  return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusable_.find(identifier);
  if (it == reusable_.end() || it->second.empty()) return nullptr;
  auto cell = std::move(it->second.back());
  it->second.pop_back();
  cell->setSelected(false);
  return cell;
}

void UITableView::recycle(const std::shared_ptr<UITableViewCell>& cell) {
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void UITableView::layoutCells() {
  const CGFloat top = contentOffset().y, bottom = top + bounds().size.height;
  const auto shows = [&](const Row& r) { return r.top + r.height > top && r.top < bottom && r.height > 0; };
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (exists(it->first) && shows(sections_[static_cast<std::size_t>(it->first.section)][static_cast<std::size_t>(it->first.row)])) {
      ++it;
    } else {
      recycle(it->second);
      it = visible_.erase(it);
    }
  }
  auto source = dataSource_.lock();
  if (!source) return;
  auto delegate = delegate_.lock();
  const bool grouped = style_ == UITableViewStyle::Grouped;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& rows = sections_[s];
    // The first row that reaches into view, then on while rows start above the bottom.
    auto first = std::upper_bound(rows.begin(), rows.end(), top, [](CGFloat y, const Row& r) { return y < r.top + r.height; });
    for (auto it = first; it != rows.end() && it->top < bottom; ++it) {
      const NSIndexPath path{static_cast<int>(s), static_cast<int>(it - rows.begin())};
      if (!shows(*it)) continue;
      if (auto shown = visible_.find(path); shown != visible_.end()) {
        shown->second->setFrame(rectForRowAtIndexPath(path));  // the table may have changed its width
        continue;
      }
      auto cell = source->tableViewCellForRowAtIndexPath(*this, path);
      if (!cell) continue;
      if (auto accessory = delegate ? delegate->tableViewAccessoryTypeForRowWithIndexPath(*this, path) : std::nullopt) {
        cell->setAccessoryType(*accessory);
      }
      using Position = UITableViewCell::GroupPosition;
      const bool firstRow = path.row == 0, lastRow = path.row + 1 == static_cast<int>(rows.size());
      cell->setGroupPosition(!grouped                ? Position::Plain
                             : firstRow && lastRow   ? Position::Single
                             : firstRow              ? Position::Top
                             : lastRow               ? Position::Bottom
                                                     : Position::Middle);
      cell->setFrame(rectForRowAtIndexPath(path));
      cell->setSelected(selected_ == path);
      addSubview(cell);
      visible_[path] = std::move(cell);
    }
  }
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(NSIndexPath indexPath) {
  loadIfNeeded();
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
  loadIfNeeded();
  std::vector<std::shared_ptr<UITableViewCell>> cells;
  for (const auto& [path, cell] : visible_) cells.push_back(cell);
  return cells;
}

void UITableView::selectRowAtIndexPath(NSIndexPath indexPath) {
  loadIfNeeded();
  if (!exists(indexPath)) return;
  if (selected_) {
    if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false);
  }
  selected_ = indexPath;
  if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath indexPath, bool animated) {
  if (selected_ != indexPath) return;
  selected_.reset();
  if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false);
}

void UITableView::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  if (style_ == UITableViewStyle::Grouped) {
    if (backgroundColor()) return;
    // The phone's pinstripes: they run down, so they look the same at every scroll offset.
    canvas.fillRect(b, kGroupBackground);
    for (CGFloat x = b.minX() + 4; x < b.maxX(); x += 7) canvas.fillRect(CGRectMake(x, b.minY(), 3, b.size.height), kGroupStripe);
    return;
  }
  // Below the last row the separators go on, one row height apart, as on the phone.
  if (rowHeight_ <= 0) return;
  for (CGFloat y = contentHeight_ + rowHeight_; y - 1 < b.maxY(); y += rowHeight_) {
    if (y > b.minY()) canvas.fillRect(CGRectMake(b.minX(), y - 1, b.size.width, 1), kSeparator);
  }
}

std::optional<CGRect> UITableView::contentReach() const {
  // Grouped over a clear background colour, the rows stand over nothing of the table's own.
  const auto background = backgroundColor();
  if (style_ == UITableViewStyle::Grouped && background && background->alpha <= 0) return CGRect{};
  return CGRectUnion(bounds(), presentationBounds());
}

std::shared_ptr<UIView> UITableView::hitTest(CGPoint point) {
  if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01f || !pointInside(point)) return nullptr;
  return shared_from_this();
}

void UITableView::didTap(CGPoint down, CGPoint up) {
  const auto path = indexPathForRowAtPoint(up);
  if (!path || path != indexPathForRowAtPoint(down)) return;
  selectRowAtIndexPath(*path);
  if (auto delegate = delegate_.lock()) delegate->tableViewDidSelectRowAtIndexPath(*this, *path);
}
