#include "ui/WebDocument.h"
#include <gumbo.h>
#include <litehtml.h>
#include <url.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>
#include "graphics/TextMetrics.h"
#include "graphics/UIImage.h"
#include "ui/PageBudget.h"

namespace {
// The browser's own stylesheet: what elements look like before the page says otherwise.
constexpr const char* kMasterStylesheet = R"(
html, address, blockquote, body, center, div, form, header, footer, nav, section, article, aside, main,
figure, figcaption, dl, dt, dd, br { display: block; }
head, style, script, title, meta, link, base, noscript { display: none; }
body { margin: 8px; }
p { display: block; margin-top: 1em; margin-bottom: 1em; }
h1 { display: block; font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { display: block; font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { display: block; font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { display: block; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { display: block; font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { display: block; font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
center { text-align: center; }
small { font-size: smaller; }
big { font-size: larger; }
ul, ol, menu, dir { display: block; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { display: block; white-space: pre; margin-top: 1em; margin-bottom: 1em; }
hr { display: block; margin-top: 0.5em; margin-bottom: 0.5em; border-style: inset; border-width: 1px; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { text-align: center; }
)";

UIColor colorOf(const litehtml::web_color& c) {
  return UIColor::colorWithRed(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
}

CGRect rectOf(const litehtml::position& p) { return CGRectMake(p.x, p.y, p.width, p.height); }

struct WebFont {
  UIFont font;
  unsigned decoration = 0;
  TextMetrics::FontMetrics metrics;
};

// The first family of a CSS font list, without quotes; generic names as fontconfig knows them.
std::string firstFamily(const std::string& list) {
  std::string family = list.substr(0, list.find(','));
  family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
  family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
  const auto begin = family.find_first_not_of(" \t");
  if (begin == std::string::npos) return "Times New Roman";
  return family.substr(begin, family.find_last_not_of(" \t") - begin + 1);
}
}  // namespace

class WebDocument::Container final : public litehtml::document_container {
 public:
  Container(std::string baseURL, std::function<void(const std::string&)> wantsImage)
      : baseURL_(std::move(baseURL)), wantsImage_(std::move(wantsImage)) {
    context_.load_master_stylesheet(kMasterStylesheet);
  }

  litehtml::context context_;
  litehtml::document::ptr document_;
  std::string baseURL_;
  std::string title_;
  std::function<void(const std::string&)> wantsImage_;
  std::map<std::string, std::shared_ptr<UIImage>> images_;  // null while on its way or when unavailable
  CGFloat layoutWidth_ = 320;
  Canvas* drawing_ = nullptr;  // while the document draws
  CGRect drawn_;               // the part of the document being drawn

  std::string resolve(const char* src, const char* base) const {
    const std::string from = base && *base ? base : baseURL_;
    // A fragment alone stays on this page, the empty one (href="#") too, which the resolver drops.
    if (src && *src == '#') return from.substr(0, from.find('#')) + src;
    return litehtml::resolve(litehtml::url(from), litehtml::url(src ? src : "")).string();
  }

  std::shared_ptr<UIImage> image(const std::string& url) const {
    auto it = images_.find(url);
    return it == images_.end() ? nullptr : it->second;
  }

  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto* font = new WebFont;
    font->font = UIFont::fontWithName(firstFamily(faceName ? faceName : ""), static_cast<float>(size));
    font->font.bold = weight >= 600;
    font->font.italic = italic == litehtml::fontStyleItalic;
    font->decoration = decoration;
    font->metrics = TextMetrics::metricsOf(font->font);
    if (fm) {
      fm->ascent = static_cast<int>(std::lround(font->metrics.ascent));
      fm->descent = static_cast<int>(std::lround(font->metrics.descent));
      fm->height = static_cast<int>(std::lround(font->metrics.lineHeight));
      fm->x_height = static_cast<int>(std::lround(font->metrics.xHeight));
      fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr hFont) override { delete reinterpret_cast<WebFont*>(hFont); }
  int text_width(const char* text, litehtml::uint_ptr hFont) override {
    return static_cast<int>(TextMetrics::sizeOf(text, reinterpret_cast<WebFont*>(hFont)->font).width);
  }
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto& canvas = *reinterpret_cast<Canvas*>(hdc);
    const auto& font = *reinterpret_cast<WebFont*>(hFont);
    const CGFloat baseline = pos.bottom() - font.metrics.descent;
    const UIColor ink = colorOf(color);
    canvas.drawText(text, CGRectMake(pos.x, baseline - font.metrics.ascent, 0, pos.height), font.font, ink,
                    UITextAlignment::Left);
    const CGFloat width = TextMetrics::sizeOf(text, font.font).width;
    auto line = [&](CGFloat y) { canvas.strokeLine({CGFloat(pos.x), y}, {pos.x + width, y}, ink, 1); };
    if (font.decoration & litehtml::font_decoration_underline) line(baseline + 1.5f);
    if (font.decoration & litehtml::font_decoration_linethrough) line(baseline - font.metrics.xHeight / 2);
    if (font.decoration & litehtml::font_decoration_overline) line(baseline - font.metrics.ascent + 0.5f);
  }
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto& canvas = *reinterpret_cast<Canvas*>(hdc);
    const CGRect r = rectOf(marker.pos);
    const UIColor ink = colorOf(marker.color);
    switch (marker.marker_type) {
      case litehtml::list_style_type_circle: canvas.strokeEllipse(r, ink, 1); break;
      case litehtml::list_style_type_square: canvas.fillRect(r, ink); break;
      case litehtml::list_style_type_none: break;
      case litehtml::list_style_type_decimal: {
        // Numbers stand right of the marker box's left edge, as wide as they need.
        const std::string number = std::to_string(marker.index) + ".";
        const auto* font = reinterpret_cast<WebFont*>(marker.font);
        if (!font) break;
        const CGFloat width = TextMetrics::sizeOf(number, font->font).width;
        canvas.drawText(number, CGRectMake(r.maxX() - width, r.minY() - font->metrics.ascent + r.size.height, 0, 0),
                        font->font, ink, UITextAlignment::Left);
        break;
      }
      default: canvas.fillEllipse(r, ink); break;
    }
  }
  void load_image(const char* src, const char* baseurl, bool) override {
    const std::string url = resolve(src, baseurl);
    if (images_.count(url)) return;
    images_.emplace(url, nullptr);
    wantsImage_(url);
  }
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
    const auto picture = image(resolve(src, baseurl));
    sz.width = picture ? static_cast<int>(picture->size().width) : 0;
    sz.height = picture ? static_cast<int>(picture->size().height) : 0;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto& canvas = *reinterpret_cast<Canvas*>(hdc);
    const CGRect clip = rectOf(bg.clip_box);
    if (bg.color.alpha > 0) {
      if (bg.border_radius.top_left_x > 0) {
        canvas.fillRoundedRect(clip, bg.border_radius.top_left_x, colorOf(bg.color));
      } else {
        canvas.fillRect(clip, colorOf(bg.color));
      }
    }
    if (bg.image.empty()) return;
    const auto picture = image(resolve(bg.image.c_str(), bg.baseurl.c_str()));
    if (!picture || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
    const CGFloat w = bg.image_size.width, h = bg.image_size.height;
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    const CGRect tile = CGRectMake(bg.position_x, bg.position_y, w, h);
    if (!repeatX && !repeatY) {
      canvas.save();
      canvas.clipToRect(clip);
      canvas.drawImage(*picture, tile);
      canvas.restore();
      return;
    }
    // The copies cover the part of the clip box being drawn, along the directions they repeat in, in
    // one fill whatever the box's size.
    const CGFloat left = std::max(clip.minX(), drawn_.minX()), top = std::max(clip.minY(), drawn_.minY());
    const CGFloat right = std::min(clip.maxX(), drawn_.maxX()), bottom = std::min(clip.maxY(), drawn_.maxY());
    const CGFloat x0 = repeatX ? left : std::max(left, tile.minX()), x1 = repeatX ? right : std::min(right, tile.maxX());
    const CGFloat y0 = repeatY ? top : std::max(top, tile.minY()), y1 = repeatY ? bottom : std::min(bottom, tile.maxY());
    if (x1 > x0 && y1 > y0) canvas.drawTiledImage(*picture, CGRectMake(x0, y0, x1 - x0, y1 - y0), tile);
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool) override {
    auto& canvas = *reinterpret_cast<Canvas*>(hdc);
    const CGRect r = rectOf(draw_pos);
    auto side = [&](const litehtml::border& b, CGRect band, bool across) {
      if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden) return;
      if (!band.intersects(drawn_)) return;
      if (b.style != litehtml::border_style_dashed && b.style != litehtml::border_style_dotted) {
        canvas.fillRect(band, colorOf(b.color));
        return;
      }
      // Dashes three widths long or dots, stroked only over the part being drawn, in step with the side's
      // start.
      const CGFloat width = b.width, dash = b.style == litehtml::border_style_dotted ? width : 3 * width;
      const CGFloat begin = across ? band.minX() : band.minY(), seen = across ? drawn_.minX() : drawn_.minY();
      const CGFloat from = begin + std::max(0.0f, std::floor((seen - begin) / (2 * dash))) * 2 * dash;
      const CGFloat to = std::min(across ? band.maxX() : band.maxY(), across ? drawn_.maxX() : drawn_.maxY());
      const CGFloat middle = across ? band.midY() : band.midX();
      if (to <= from) return;
      canvas.strokeLine(across ? CGPoint{from, middle} : CGPoint{middle, from}, across ? CGPoint{to, middle} : CGPoint{middle, to},
                        colorOf(b.color), width, dash);
    };
    side(borders.top, CGRectMake(r.minX(), r.minY(), r.size.width, borders.top.width), true);
    side(borders.bottom, CGRectMake(r.minX(), r.maxY() - borders.bottom.width, r.size.width, borders.bottom.width), true);
    side(borders.left, CGRectMake(r.minX(), r.minY(), borders.left.width, r.size.height), false);
    side(borders.right, CGRectMake(r.maxX() - borders.right.width, r.minY(), borders.right.width, r.size.height), false);
  }
  void set_caption(const char* caption) override { title_ = caption ? caption : ""; }
  void set_base_url(const char* base_url) override {
    if (base_url && *base_url) baseURL_ = resolve(base_url, nullptr);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase) {
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
  }
  // Linked stylesheets are not fetched: the page's own <style> elements apply.
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    if (!drawing_) return;
    drawing_->save();
    drawing_->clipToRect(rectOf(pos));
  }
  void del_clip() override {
    if (drawing_) drawing_->restore();
  }
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, static_cast<int>(layoutWidth_), 480);
  }
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = static_cast<int>(layoutWidth_);
    media.height = media.device_height = 480;
    media.color = 8;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }

};

namespace {
// Whether the HTML parser nests elements deeper than `limit` in `html`.
bool nestsDeeperThan(const std::string& html, int limit) {
  // Unrecorded errors: each record copies the stack of open elements, which makes deep pages quadratic.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
  bool deeper = false;
  std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 1}};
  while (!pending.empty() && !deeper) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deeper = depth > limit;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) pending.push_back({child, depth + 1});
    }
  }
  gumbo_destroy_output(&options, output);
  return deeper;
}

// How many tables, by their style, enclose the element and its descendants at most.
int tableDepth(const litehtml::element::ptr& element) {
  int inner = 0;
  for (int i = 0; i < static_cast<int>(element->get_children_count()); ++i) {
    inner = std::max(inner, tableDepth(element->get_child(i)));
  }
  const auto display = element->get_display();
  return inner + (display == litehtml::display_table || display == litehtml::display_inline_table ? 1 : 0);
}
}  // namespace

WebDocument::WebDocument(std::string baseURL, std::function<void(const std::string& url)> wantsImage)
    : container_(std::make_unique<Container>(std::move(baseURL), std::move(wantsImage))) {}

std::unique_ptr<WebDocument> WebDocument::read(const std::string& html, std::string baseURL,
                                               std::function<void(const std::string& url)> wantsImage) {
  // The parser runs only on what the linear scan let through, and again only on what it found shallow.
  const auto admitted = PageBudget::admit(html);
  if (!admitted || nestsDeeperThan(*admitted, PageBudget::kMaxDepth)) return nullptr;
  std::unique_ptr<WebDocument> page(new WebDocument(std::move(baseURL), std::move(wantsImage)));
  auto& container = *page->container_;
  container.document_ = litehtml::document::createFromUTF8(admitted->c_str(), &container, &container.context_);
  if (!container.document_ || !container.document_->root() || tableDepth(container.document_->root()) > kMaxTableDepth) {
    return nullptr;
  }
  return page;
}

WebDocument::~WebDocument() {
  // The document deletes its fonts through the container: it goes first.
  container_->document_.reset();
}

void WebDocument::layout(CGFloat width) {
  auto& doc = *container_->document_;
  container_->layoutWidth_ = width;
  doc.render(static_cast<int>(width));
  if (doc.width() > width) {
    const int wider = std::min(doc.width(), kMaxLayoutSide);
    container_->layoutWidth_ = wider;
    doc.render(wider);
  }
}

CGSize WebDocument::size() const {
  return {static_cast<CGFloat>(std::min(container_->document_->width(), kMaxLayoutSide)),
          static_cast<CGFloat>(std::min(container_->document_->height(), kMaxLayoutSide))};
}

void WebDocument::draw(Canvas& canvas, const CGRect& clip) {
  const litehtml::position area(static_cast<int>(std::floor(clip.minX())), static_cast<int>(std::floor(clip.minY())),
                                static_cast<int>(std::ceil(clip.size.width)) + 1,
                                static_cast<int>(std::ceil(clip.size.height)) + 1);
  container_->drawing_ = &canvas;
  container_->drawn_ = CGRectMake(area.x, area.y, area.width, area.height);
  container_->document_->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &area);
  container_->drawing_ = nullptr;
}

const std::string& WebDocument::title() const { return container_->title_; }

namespace {
// Where an element and its descendants lie: an inline element has no box of its own, its words do.
std::optional<CGRect> extentOf(const litehtml::element::ptr& element) {
  std::optional<CGRect> extent;
  auto add = [&extent](const CGRect& r) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    if (!extent) {
      extent = r;
      return;
    }
    const CGFloat minX = std::min(extent->minX(), r.minX()), minY = std::min(extent->minY(), r.minY());
    extent = CGRectMake(minX, minY, std::max(extent->maxX(), r.maxX()) - minX, std::max(extent->maxY(), r.maxY()) - minY);
  };
  add(rectOf(element->get_placement()));
  for (std::size_t i = 0; i < element->get_children_count(); ++i) {
    if (auto child = extentOf(element->get_child(static_cast<int>(i)))) add(*child);
  }
  return extent;
}
}  // namespace

std::vector<WebDocument::Link> WebDocument::links() const {
  std::vector<Link> links;
  std::function<void(const litehtml::element::ptr&)> visit = [&](const litehtml::element::ptr& element) {
    if (!element) return;
    const char* tag = element->get_tagName();
    const char* href = element->get_attr("href");
    if (tag && litehtml::t_strcasecmp(tag, "a") == 0 && href && *href && element->is_visible()) {
      if (auto extent = extentOf(element)) links.push_back({container_->resolve(href, nullptr), *extent});
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i) visit(element->get_child(static_cast<int>(i)));
  };
  visit(container_->document_->root());
  return links;
}

std::optional<CGFloat> WebDocument::anchorTop(const std::string& name) const {
  std::vector<litehtml::element::ptr> pending{container_->document_->root()};
  while (!pending.empty()) {
    const auto element = pending.back();
    pending.pop_back();
    if (!element) continue;
    const char* id = element->get_attr("id");
    const char* tag = element->get_tagName();
    const char* anchorName = tag && litehtml::t_strcasecmp(tag, "a") == 0 ? element->get_attr("name") : nullptr;
    if ((id && name == id) || (anchorName && name == anchorName)) {
      // An empty anchor has no box of its own: it stands where it is placed.
      const auto extent = extentOf(element);
      return extent ? extent->minY() : static_cast<CGFloat>(element->get_placement().y);
    }
    for (std::size_t i = element->get_children_count(); i-- > 0;) pending.push_back(element->get_child(static_cast<int>(i)));
  }
  return std::nullopt;
}

void WebDocument::setImage(const std::string& url, std::shared_ptr<UIImage> image) {
  container_->images_[url] = std::move(image);
}
