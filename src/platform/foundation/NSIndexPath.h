// A row's place in a table: its section and its row in that section.
#pragma once

struct NSIndexPath {
  int section = 0;
  int row = 0;
  bool operator==(const NSIndexPath&) const = default;
  auto operator<=>(const NSIndexPath&) const = default;

  static NSIndexPath indexPathForRowInSection(int row, int section) { return {section, row}; }
};
