#include <gtest/gtest.h>
#include <vector>
#include "goggles/GogglesRoad.h"

using namespace goggles;

namespace {
struct Copy {
  int index;
  CGFloat x, y;
  float alpha;
};

// Lays the blind date out at slider value v and compares every copy: the listed ones as given,
// all others invisible at the centre.
void expectLayout(BeerGoogle& screen, float v, const std::vector<Copy>& expected) {
  SCOPED_TRACE(v);
  screen.initAllVariable();
  timerbar.get()->setValue(v);
  screen.setBluryImage(static_cast<int>(v));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    Copy want{i, 160, 240, 0.0f};
    for (const auto& c : expected) {
      if (c.index == i) want = c;
    }
    const auto& copy = *screen.copies()[static_cast<std::size_t>(i)];
    EXPECT_FLOAT_EQ(copy.center().x, want.x);
    EXPECT_FLOAT_EQ(copy.center().y, want.y);
    EXPECT_EQ(copy.alpha(), want.alpha);
  }
}
}  // namespace

TEST(BeerGoogleLayout, EdgeCasesOfTheSlider) {
  AppTester app;
  auto screen = open(app);
  expectLayout(*screen, 0.9f, {{0, 160, 240, 1.0f}});
  expectLayout(*screen, 1.0f, {{0, 160, 240, 0.5f}});
  expectLayout(*screen, 2.5f, {{0, 160, 240, 1.0f}, {1, 160, 245, 0.4f}});
  expectLayout(*screen, 5.0f,
               {{0, 160, 240, 1.0f}, {1, 160, 250, 0.5f}, {2, 160, 255, 0.3f}, {3, 160, 260, 0.4f}, {4, 160, 265, 0.2f}});
  expectLayout(*screen, 10.0f,
               {{0, 160, 240, 1.0f}, {1, 160, 280, 0.5f}, {2, 160, 270, 0.4f}, {3, 160, 260, 0.3f}, {4, 160, 250, 0.2f},
                {5, 180, 240, 0.5f}, {6, 190, 240, 0.4f}, {7, 200, 240, 0.3f}, {8, 210, 240, 0.2f}, {9, 220, 240, 0.1f}});
}

TEST(BeerGoogleLayout, EveryRowOfTheTable) {
  AppTester app;
  auto screen = open(app);
  // Shifts as multiples of the drink count n: down (0, k) or right (k, 0).
  struct Shift {
    int index;
    float right, down, alpha;
  };
  const std::vector<std::vector<Shift>> rows = {
      {{0, 0, 0, 1.0f}},
      {{0, 0, 0, 0.5f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.4f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.5f}, {2, 0, 3, 0.3f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.5f}, {2, 0, 3, 0.3f}, {3, 0, 4, 0.4f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.5f}, {2, 0, 3, 0.3f}, {3, 0, 4, 0.4f}, {4, 0, 5, 0.2f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.5f}, {2, 0, 3, 0.3f}, {3, 0, 4, 0.4f}, {4, 0, 5, 0.2f}, {5, 2, 0, 0.1f}},
      {{0, 0, 0, 1.0f}, {1, 0, 2, 0.5f}, {2, 0, 3, 0.3f}, {3, 0, 4, 0.4f}, {4, 0, 5, 0.8f}, {5, 2, 0, 0.6f},
       {6, 3, 0, 0.2f}},
      {{0, 0, 0, 1.0f}, {1, 0, 4, 0.5f}, {2, 0, 3, 0.3f}, {3, 0, 2, 0.4f}, {4, 0, 1, 0.6f}, {5, 2, 0, 0.5f},
       {6, 3, 0, 0.4f}, {7, 4, 0, 0.2f}},
      {{0, 0, 0, 1.0f}, {1, 0, 5, 0.5f}, {2, 0, 4, 0.3f}, {3, 0, 3, 0.2f}, {4, 0, 2, 0.4f}, {5, 0, 1, 0.3f},
       {6, 2, 0, 0.2f}, {7, 3, 0, 0.1f}, {8, 4, 0, 0.4f}},
      {{0, 0, 0, 1.0f}, {1, 0, 4, 0.5f}, {2, 0, 3, 0.4f}, {3, 0, 2, 0.3f}, {4, 0, 1, 0.2f}, {5, 2, 0, 0.5f},
       {6, 3, 0, 0.4f}, {7, 4, 0, 0.3f}, {8, 5, 0, 0.2f}, {9, 6, 0, 0.1f}},
  };
  for (int n = 0; n <= 10; ++n) {
    std::vector<Copy> expected;
    for (const auto& s : rows[static_cast<std::size_t>(n)]) {
      expected.push_back({s.index, 160 + s.right * n, 240 + s.down * n, s.alpha});
    }
    expectLayout(*screen, static_cast<float>(n), expected);
  }
  // 5.5 drinks: row 5 with shifts of 5.5.
  expectLayout(*screen, 5.5f,
               {{0, 160, 240, 1.0f}, {1, 160, 251, 0.5f}, {2, 160, 256.5f, 0.3f}, {3, 160, 262, 0.4f},
                {4, 160, 267.5f, 0.2f}});
}
