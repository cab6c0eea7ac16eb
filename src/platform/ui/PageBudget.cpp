#include "ui/PageBudget.h"
#include <algorithm>
#include <array>
#include <vector>

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template <std::size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 19> kVoid = {"area", "base", "basefont", "bgsound", "br", "col", "embed",
                                                     "frame", "hr", "image", "img", "input", "keygen", "link", "meta",
                                                     "param", "source", "track", "wbr"};
// Their text runs to their end tag.
constexpr std::array<std::string_view, 9> kRawText = {"script", "style", "xmp", "iframe", "noembed", "noframes",
                                                      "textarea", "title", "noscript"};
// The parser opens these again after whatever closed them implicitly.
constexpr std::array<std::string_view, 14> kFormatting = {"a", "b", "big", "code", "em", "font", "i",
                                                          "nobr", "s", "small", "strike", "strong", "tt", "u"};
constexpr std::array<std::string_view, 39> kClosesParagraph = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
    "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup",
    "hr", "li", "listing", "main", "menu", "nav", "ol", "p", "pre", "section", "summary", "table", "ul", "dd", "dt",
    "xmp"};
constexpr std::array<std::string_view, 9> kScope = {"applet", "caption", "html", "table", "td", "th",
                                                    "marquee", "object", "template"};
constexpr std::array<std::string_view, 8> kTableParts = {"table", "caption", "tbody", "thead", "tfoot", "tr", "td", "th"};
constexpr std::array<std::string_view, 5> kRowParts = {"table", "tbody", "thead", "tfoot", "tr"};
constexpr std::array<std::string_view, 6> kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};

std::size_t findNoCase(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && lowered(text[at + i]) == word[i]) ++i;
    if (i == word.size()) return at;
  }
  return std::string_view::npos;
}

// Whether style text may make elements table rows (or groups of rows) and table cells: any mention
// counts, whatever the selector or declaration around it.
struct TableDisplays {
  bool rows = false, cells = false;
};
TableDisplays tableDisplaysIn(std::string_view css) {
  const auto mentions = [css](std::string_view word) { return findNoCase(css, word, 0) != std::string_view::npos; };
  return {mentions("table-row") || mentions("table-header-group") || mentions("table-footer-group"), mentions("table-cell")};
}

// The number a browser reads from a span attribute: leading blanks, an optional plus, digits;
// nothing when there are none.
std::optional<long> spanNumber(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && isSpace(value[at])) ++at;
  if (at < value.size() && value[at] == '+') ++at;
  long number = 0;
  bool digits = false;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    digits = true;
    number = std::min<long>(number * 10 + (value[at] - '0'), 1'000'000'000);
  }
  if (!digits) return std::nullopt;
  return number;
}

// Mirrors the layout engine's style sheet reader closely enough to bound what it will do: a rule whose
// closing brace comes before its opening one makes the reader go over the rest of the sheet once per
// brace, so such a sheet is refused, as are long selectors and too many of them (comments count too:
// each is cut out of the whole sheet).
class SheetCheck {
 public:
  explicit SheetCheck(int& count) : count_(count) {}

  bool admits(std::string_view css) {
    std::string text;
    text.reserve(css.size());
    for (std::size_t at = 0; at < css.size();) {
      const std::size_t open = css.find("/*", at);
      text.append(css.substr(at, open == std::string_view::npos ? open : open - at));
      if (open == std::string_view::npos) break;
      if (++count_ > PageBudget::kMaxSelectors) return false;
      const std::size_t close = css.find("*/", open + 2);
      if (close == std::string_view::npos) break;
      at = close + 2;
    }
    return rules(text);
  }

 private:
  static std::size_t nextNonSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
  }

  bool rules(std::string_view text) {
    std::size_t at = nextNonSpace(text, 0);
    while (at < text.size()) {
      while (at < text.size() && text[at] == '@') {
        const std::size_t next = text.find_first_of("{;", at);
        if (next == std::string_view::npos) return true;
        at = next;
        if (text[next] == '{') {
          int depth = 0;
          for (; at < text.size(); ++at) {
            if (text[at] == '{') ++depth;
            if (text[at] == '}' && --depth == 0) break;
          }
          if (at == text.size()) return true;
          if (++count_ > PageBudget::kMaxSelectors || !rules(text.substr(next + 1, at - next - 1))) return false;
        }
        at = nextNonSpace(text, at + 1);
      }
      if (at >= text.size()) return true;
      const std::size_t open = text.find('{', at), close = text.find('}', at);
      if (open == std::string_view::npos || close == std::string_view::npos) return true;
      if (close < open) return false;
      std::string_view selectors = text.substr(at, open - at);
      while (!selectors.empty()) {
        const std::size_t comma = std::min(selectors.find(','), selectors.size());
        std::string_view part = selectors.substr(0, comma);
        while (!part.empty() && isSpace(part.back())) part.remove_suffix(1);
        while (!part.empty() && isSpace(part.front())) part.remove_prefix(1);
        if (part.size() > PageBudget::kMaxSelectorLength || ++count_ > PageBudget::kMaxSelectors) return false;
        selectors.remove_prefix(std::min(comma + 1, selectors.size()));
      }
      at = nextNonSpace(text, close + 1);
    }
    return true;
  }

  int& count_;
};

// One pass over the page as the HTML parser will see it: tags, their attributes, comments and the text
// of raw-text elements. It keeps the stack of open elements the parser would build, near enough: the
// implicit closes of paragraphs, list items and table parts, formatting elements opened again.
class Scan {
 public:
  explicit Scan(std::string_view html) : html_(html) {}

  std::optional<std::string> run() {
    std::size_t at = 0;
    while (ok_ && (at = html_.find('<', at)) != std::string_view::npos) at = tag(at);
    while (ok_ && !stack_.empty()) pop();
    if (ok_ && styledTables_) ok_ = styledTablesFit();
    if (!ok_) return std::nullopt;
    out_.append(html_.substr(copied_));
    return std::move(out_);
  }

 private:
  struct Open {
    std::string name;
    std::string_view attributes;
    bool reopened = false;  // a formatting element the parser will open again
  };
  struct Table {
    long rows = 0;
    long rowWidth = 0;
    long widest = 0;
    long spanning = 0;  // the columns of cells that reach into later rows
    bool inRow = false;
  };

  // Reads the construct at `at` ('<'); returns where scanning goes on.
  std::size_t tag(std::size_t at) {
    const std::string_view rest = html_.substr(at);
    if (rest.substr(0, 4) == "<!--") return end(html_.find("-->", at + 2), 3);
    if (rest.size() < 2) return html_.size();
    if (rest[1] == '!' || rest[1] == '?') return end(html_.find('>', at), 1);
    const bool closing = rest[1] == '/';
    const std::size_t nameAt = at + (closing ? 2 : 1);
    if (nameAt >= html_.size() || !isLetter(html_[nameAt])) {
      return closing ? end(html_.find('>', at), 1) : at + 1;  // "</ x>" is a comment; "< x" is text
    }
    std::size_t cursor = nameAt;
    std::string name;
    while (cursor < html_.size() && !isSpace(html_[cursor]) && html_[cursor] != '/' && html_[cursor] != '>') {
      name += lowered(html_[cursor++]);
    }
    Spans spans;
    std::string_view style;
    const std::size_t attributesAt = cursor;
    bool selfClosing = false;
    cursor = attributes(cursor, closing ? nullptr : &spans, style, selfClosing);
    if (cursor == std::string_view::npos) return html_.size();  // a tag cut off by the end is dropped
    if (closing) {
      endTag(name);
      return cursor;
    }
    rewriteSpans(spans);
    tableParts(name, spans, style);
    startTag(name, html_.substr(attributesAt, cursor - attributesAt), spans, selfClosing);
    if (oneOf(name, kRawText)) return rawText(name, cursor);
    if (name == "plaintext") return html_.size();
    return cursor;
  }

  std::size_t end(std::size_t found, std::size_t length) const {
    return found == std::string_view::npos ? html_.size() : found + length;
  }

  struct Span {
    std::size_t nameEnd, valueBegin, valueEnd;  // valueBegin == valueEnd == nameEnd: no value
    long value;
    bool column;
  };
  using Spans = std::vector<Span>;

  // Skips the attributes from `at`, noting the spans and the style; returns the position after the tag's
  // '>' (npos at the end of the page).
  std::size_t attributes(std::size_t at, Spans* spans, std::string_view& style, bool& selfClosing) {
    while (true) {
      while (at < html_.size() && (isSpace(html_[at]) || html_[at] == '/')) selfClosing = html_[at++] == '/';
      if (at >= html_.size()) return std::string_view::npos;
      if (html_[at] == '>') return at + 1;
      selfClosing = false;
      const std::size_t nameBegin = at++;
      while (at < html_.size() && !isSpace(html_[at]) && html_[at] != '/' && html_[at] != '>' && html_[at] != '=') ++at;
      std::string name;
      for (std::size_t i = nameBegin; i < at; ++i) name += lowered(html_[i]);
      const std::size_t nameEnd = at;
      std::size_t valueBegin = nameEnd, valueEnd = nameEnd;
      std::size_t look = at;
      while (look < html_.size() && isSpace(html_[look])) ++look;
      if (look < html_.size() && html_[look] == '=') {
        at = look + 1;
        while (at < html_.size() && isSpace(html_[at])) ++at;
        if (at >= html_.size()) return std::string_view::npos;
        valueBegin = at;
        if (html_[at] == '"' || html_[at] == '\'') {
          const std::size_t close = html_.find(html_[at], at + 1);
          if (close == std::string_view::npos) return std::string_view::npos;
          at = close + 1;
        } else {
          while (at < html_.size() && !isSpace(html_[at]) && html_[at] != '>') ++at;
        }
        valueEnd = at;
      }
      std::string_view value = html_.substr(valueBegin, valueEnd - valueBegin);
      if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
      if (name == "style") style = value;
      if (spans && (name == "colspan" || name == "rowspan")) {
        spans->push_back({nameEnd, valueBegin, valueEnd, clampedSpan(spanNumber(value), name == "colspan"), name == "colspan"});
      }
    }
  }

  static long clampedSpan(std::optional<long> number, bool column) {
    if (column) return !number || *number == 0 ? 1 : std::min<long>(*number, PageBudget::kMaxColspan);
    if (!number) return 1;
    return *number == 0 ? PageBudget::kMaxRowspan : std::min<long>(*number, PageBudget::kMaxRowspan);  // 0: to the end
  }

  // Writes each span as its plain number.
  void rewriteSpans(const Spans& spans) {
    for (const auto& span : spans) {
      const std::string value = std::to_string(span.value);
      if (html_.substr(span.valueBegin, span.valueEnd - span.valueBegin) == value) continue;
      out_.append(html_.substr(copied_, span.nameEnd - copied_));
      out_ += "=\"" + value + "\"";
      copied_ = span.valueEnd;
    }
  }

  std::size_t rawText(const std::string& name, std::size_t from) {
    const std::string closing = "</" + name;
    std::size_t close = findNoCase(html_, closing, from);
    if (close == std::string_view::npos) close = html_.size();
    if (name == "style") {
      const std::string_view sheet = html_.substr(from, close - from);
      if (!SheetCheck(selectors_).admits(sheet)) ok_ = false;
      const auto displays = tableDisplaysIn(sheet);
      sheetRows_ = sheetRows_ || displays.rows;
      sheetCells_ = sheetCells_ || displays.cells;
      if (displays.rows || displays.cells) {
        styledTables_ = true;
        generatedBoxes_ = generatedBoxes_ || findNoCase(sheet, ":before", 0) != std::string_view::npos ||
                          findNoCase(sheet, ":after", 0) != std::string_view::npos;
      }
    }
    return close;
  }

  // Notes what the element may be in a table made by style: the layout engine takes a cell's colspan
  // from any element.
  void tableParts(const std::string& name, const Spans& spans, std::string_view style) {
    long columns = 1;
    for (const auto& span : spans) {
      if (span.column) columns = span.value;
    }
    columnsOfAll_ += columns;
    const auto displays = tableDisplaysIn(style);
    styledTables_ = styledTables_ || displays.rows || displays.cells;
    if (displays.rows || oneOf(name, kRowParts)) ++rowParts_;
    if (displays.cells || name == "td" || name == "th") cellColumns_ += columns;
  }

  // Whether the grids of tables made by style fit the budget whichever elements the style sheets make
  // rows and cells: each may be any element, with a box before and after it when a sheet makes those.
  // The layout engine wraps what stands between a table's rows in rows and groups of rows of its own,
  // and what stands between a row's cells in cells.
  bool styledTablesFit() const {
    const long everything = elements_ * (generatedBoxes_ ? 3 : 1);
    const long rows = rowParts_ + (sheetRows_ ? everything : 0);
    const long cells = cellColumns_ + (sheetCells_ ? columnsOfAll_ + everything - elements_ : 0);
    return (3 * rows + 1) * (2 * cells + 1) <= PageBudget::kMaxTableCells;
  }

  void startTag(const std::string& name, std::string_view attributes, const Spans& spans, bool selfClosing) {
    if (++elements_ > PageBudget::kMaxElements) {
      ok_ = false;
      return;
    }
    // The parser merges these into the ones it makes itself.
    if (name == "html" || name == "head" || name == "body") return;
    if (oneOf(name, kClosesParagraph)) closeInScope({"p"}, {"button"}, true);
    if (name == "li") closeInScope({"li"}, {"ul", "ol"}, true);
    if (name == "dd" || name == "dt") closeInScope({"dd", "dt"}, {"dl"}, true);
    if (oneOf(name, kHeadings) && !stack_.empty() && oneOf(stack_.back().name, kHeadings)) pop();
    if (name == "a") closeInScope({"a"}, {}, true);
    if (name == "option" || name == "optgroup") {
      while (!stack_.empty() && (stack_.back().name == "option" || (name == "optgroup" && stack_.back().name == "optgroup"))) pop();
    }
    if (name == "td" || name == "th") closeInTable({"td", "th"}, {"tr", "tbody", "thead", "tfoot"});
    if (name == "tr") closeInTable({"tr"}, {"tbody", "thead", "tfoot"});
    if (name == "tbody" || name == "thead" || name == "tfoot") closeInTable({"tbody", "thead", "tfoot"}, {});
    if (name == "svg" || name == "math") ++foreign_;
    if (name == "tr" || name == "td" || name == "th") tableCell(name, spans);
    if (oneOf(name, kVoid) || (foreign_ > 0 && selfClosing && name != "svg" && name != "math")) return;
    push({name, attributes});
    if (name == "table") tables_.emplace_back();
  }

  void tableCell(const std::string& name, const Spans& spans) {
    if (tables_.empty()) return;
    Table& table = tables_.back();
    if (name == "tr" || !table.inRow) {
      ++table.rows;
      table.rowWidth = 0;
      table.inRow = true;
    }
    if (name == "tr") return;
    long columns = 1, rows = 1;
    for (const auto& span : spans) (span.column ? columns : rows) = span.value;
    table.rowWidth += columns;
    table.widest = std::max(table.widest, table.rowWidth);
    if (rows > 1) table.spanning += columns;
  }

  void endTag(const std::string& name) {
    if (name == "html" || name == "head" || name == "body") return;
    if (name == "br" || name == "p") {
      // "</br>" is a line break; "</p>" without a paragraph an empty one.
      if (name == "br" || std::none_of(stack_.begin(), stack_.end(), [](const Open& o) { return o.name == "p"; })) {
        if (++elements_ > PageBudget::kMaxElements) ok_ = false;
        return;
      }
    }
    if (oneOf(name, kTableParts)) {
      closeInTable({name}, name == "table" ? std::initializer_list<std::string_view>{} : std::initializer_list<std::string_view>{"table"});
    } else {
      closeInScope({name}, {}, !oneOf(name, kFormatting));
    }
  }

  // Closes the nearest open element named one of `names`, unless a scope boundary (or one of `stops`)
  // comes first; formatting elements closed on the way are opened again when `reopen`.
  void closeInScope(std::initializer_list<std::string_view> names, std::initializer_list<std::string_view> stops,
                    bool reopen) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
      const std::string& open = stack_[i].name;
      if (std::find(names.begin(), names.end(), open) != names.end()) {
        std::vector<Open> reopened;
        while (stack_.size() > i + 1) {
          if (reopen && oneOf(stack_.back().name, kFormatting)) reopened.push_back(stack_.back());
          pop();
        }
        pop();
        for (auto it = reopened.rbegin(); it != reopened.rend(); ++it) reopenFormatting(*it);
        return;
      }
      if (oneOf(open, kScope) || std::find(stops.begin(), stops.end(), open) != stops.end()) return;
    }
  }

  // The same within a table, where cells and rows close what they hold.
  void closeInTable(std::initializer_list<std::string_view> names, std::initializer_list<std::string_view> stops) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
      const std::string& open = stack_[i].name;
      if (std::find(names.begin(), names.end(), open) != names.end()) {
        while (stack_.size() > i) pop();
        return;
      }
      if (open == "table" || open == "html" || open == "template" ||
          std::find(stops.begin(), stops.end(), open) != stops.end()) {
        return;
      }
    }
  }

  // The parser keeps at most three alike formatting elements to open again.
  void reopenFormatting(Open element) {
    const auto alike = std::count_if(stack_.begin(), stack_.end(), [&](const Open& o) {
      return o.reopened && o.name == element.name && o.attributes == element.attributes;
    });
    if (alike >= 3) return;
    element.reopened = true;
    push(std::move(element));
  }

  void push(Open element) {
    stack_.push_back(std::move(element));
    if (static_cast<int>(stack_.size()) > PageBudget::kMaxDepth) ok_ = false;
  }

  void pop() {
    const Open& top = stack_.back();
    if (top.name == "svg" || top.name == "math") --foreign_;
    if (top.name == "table" && !tables_.empty()) {
      const Table& table = tables_.back();
      cells_ += table.rows * (table.widest + table.spanning);
      if (cells_ > PageBudget::kMaxTableCells) ok_ = false;
      tables_.pop_back();
    }
    if (top.name == "tr" && !tables_.empty()) tables_.back().inRow = false;
    stack_.pop_back();
  }

  std::string_view html_;
  std::string out_;
  std::size_t copied_ = 0;  // html_ is copied to out_ up to here
  bool ok_ = true;
  std::vector<Open> stack_;
  std::vector<Table> tables_;
  int elements_ = 0;
  int foreign_ = 0;
  int selectors_ = 0;
  long cells_ = 0;
  // Tables made by style, counted by what may be their rows and their cells.
  bool styledTables_ = false;
  bool sheetRows_ = false, sheetCells_ = false, generatedBoxes_ = false;
  long rowParts_ = 0;      // rows and groups of rows, and tables (each has one)
  long cellColumns_ = 0;   // the columns of cells
  long columnsOfAll_ = 0;  // the columns of every element as a cell
};
}  // namespace

std::optional<std::string> PageBudget::admit(std::string_view html) {
  html = html.substr(0, html.find('\0'));
  if (html.size() > kMaxBytes) return std::nullopt;
  return Scan(html).run();
}
