// What a web page may ask of the HTML parser and the layout engine, checked in one linear pass over its
// text before either sees it: both recurse per level and keep whole table grids, and the engine's style
// sheet reader takes time cubic in a selector's length. Internal to the web document.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PageBudget {
 public:
  static constexpr std::size_t kMaxBytes = 2'000'000;
  // Elements nested deeper than this, counting the ones the parser adds and the formatting elements it
  // opens again, are refused.
  static constexpr int kMaxDepth = 128;
  static constexpr int kMaxElements = 10'000;
  // Table grid slots (rows times columns) of all the page's tables together.
  static constexpr long kMaxTableCells = 100'000;
  // Style sheets: selectors (each part of a comma list) and comments together, and a selector's length.
  static constexpr int kMaxSelectors = 1'000;
  static constexpr std::size_t kMaxSelectorLength = 256;
  // Spans as browsers clamp them.
  static constexpr int kMaxColspan = 1'000;
  static constexpr int kMaxRowspan = 65'534;

  // The page with every colspan and rowspan written as the number browsers read from it, clamped; nothing
  // when it is over a budget. Reads up to the first NUL, as the layout engine does.
  static std::optional<std::string> admit(std::string_view html);
};
