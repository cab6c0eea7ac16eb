// One HTML page laid out and drawn: litehtml's layout engine with our document container on the Canvas
// (fonts through the font rules, colours, borders, backgrounds, pictures, links). Internal to the web view.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "graphics/Canvas.h"

class WebDocument {
 public:
  struct Link {
    std::string href;  // absolute
    CGRect frame;      // in document coordinates
  };

  // Tables inside more than this many tables, also by their style, are refused before layout: the
  // layout engine takes time exponential in table nesting.
  static constexpr int kMaxTableDepth = 8;

  // The page read from `html` (UTF-8); nothing when it is over one of the page budgets or nests too
  // deeply. `wantsImage` is told once per picture URL the page shows (also for a page then refused);
  // hand the picture over with setImage.
  static std::unique_ptr<WebDocument> read(const std::string& html, std::string baseURL,
                                           std::function<void(const std::string& url)> wantsImage);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  // What of a page is laid out and shown, each way at most.
  static constexpr int kMaxLayoutSide = 100'000;

  // Lays the page out at `width`, or at the page's own width when its content is wider.
  void layout(CGFloat width);
  // The laid-out page's size, within kMaxLayoutSide.
  CGSize size() const;
  // Draws the part of the page in `clip` (document coordinates) at the canvas's origin.
  void draw(Canvas& canvas, const CGRect& clip);

  const std::string& title() const;
  // The page's links with an address, in document order, as laid out.
  std::vector<Link> links() const;
  // The top of the element the page names `name` (by its id, or an <a> by its name), in document
  // coordinates, as laid out.
  std::optional<CGFloat> anchorTop(const std::string& name) const;
  // A picture arrived (null: it could not be had). The page needs a new layout then.
  void setImage(const std::string& url, std::shared_ptr<UIImage> image);

 private:
  WebDocument(std::string baseURL, std::function<void(const std::string& url)> wantsImage);

  class Container;
  std::unique_ptr<Container> container_;
};
