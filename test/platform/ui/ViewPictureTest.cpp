// Views drawn from their cached pictures: a steady view is drawn once and copied after that, looks
// as it did drawn directly, and any change shows on the very next frame.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "graphics/UIImage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextView.h"
#include "ui/UIWindow.h"

namespace {
constexpr CGFloat kTurn = 1.559f;  // the games' not-quite quarter turn

template <class View>
struct Counted : View {
  using View::View;
  void drawRect(Canvas& canvas, const CGRect& rect) override {
    ++draws;
    View::drawRect(canvas, rect);
  }
  int draws = 0;
};

// A screen with the kinds of views that keep pictures, at whole, fractional and turned positions.
struct Screen {
  Screen() {
    root->setBackgroundColor(UIColor::colorWithRed(0.1f, 0.2f, 0.3f, 1));
    label->setText("Score: 00");
    label->setTextColor(UIColor::yellowColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::fontWithName("Arial", 20));
    label->setTransform(CGAffineTransformMakeRotation(kTurn));
    root->addSubview(label);

    button->setFrame(CGRectMake(60, 210, 170, 55));
    button->setBackgroundImage(UIImage::imageNamed("but_on_start.png")->stretchableImageWithLeftCapWidth(6, 0),
                               UIControlState::Normal);
    button->setBackgroundImage(UIImage::imageNamed("start_off.png")->stretchableImageWithLeftCapWidth(6, 0),
                               UIControlState::Highlighted);
    button->setTitle("Go", UIControlState::Normal);
    button->setTransform(CGAffineTransformMakeRotation(kTurn));
    root->addSubview(button);

    picture->setImage(UIImage::imageNamed("glass.png"));
    root->addSubview(picture);

    text->setText("You may be drunk if you cannot pass the following simple tests:");
    text->setTextColor(UIColor::whiteColor());
    text->setBackgroundColor(UIColor::clearColor());
    root->addSubview(text);
  }

  const FrameBuffer& compose() {
    root->composeInto(frame);
    return frame;
  }
  int draws() const { return label->draws + button->draws + picture->draws + text->draws; }

  std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Counted<UILabel>> label = std::make_shared<Counted<UILabel>>(CGRectMake(230, 45, 100, 30));
  std::shared_ptr<Counted<UIButton>> button = std::make_shared<Counted<UIButton>>(UIButtonType::Custom);
  std::shared_ptr<Counted<UIImageView>> picture = std::make_shared<Counted<UIImageView>>(CGRectMake(20.5f, 300.25f, 60, 90));
  std::shared_ptr<Counted<UITextView>> text = std::make_shared<Counted<UITextView>>(CGRectMake(5, 80, 310, 120));
  FrameBuffer frame;
};

std::vector<std::uint8_t> pixels(const FrameBuffer& frame) {
  const auto* data = frame.data();
  return {data, data + static_cast<std::size_t>(frame.stride()) * frame.pixelHeight()};
}

// The bytes that differ by more than the rounding of a turned picture's resampling (two steps), or
// by more than `steps`.
int differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int steps = 2) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += std::abs(int(a[i]) - int(b[i])) > steps;
  return count;
}

// Each change shows on the next frame of a screen that has held still, as on the same screen drawn afresh
// (but for `rounding`).
template <class Screen, std::size_t N>
void expectEachChangeShows(const std::function<void(Screen&)> (&changes)[N], int rounding = 2) {
  for (std::size_t i = 0; i < N; ++i) {
    Screen cached;
    for (int frame = 0; frame < 3; ++frame) cached.compose();
    const auto before = pixels(cached.compose());
    changes[i](cached);
    const auto after = pixels(cached.compose());
    Screen fresh;
    changes[i](fresh);
    EXPECT_GT(differences(after, before), 0) << "change " << i << " does not show";
    EXPECT_EQ(differences(after, pixels(fresh.compose()), rounding), 0) << "change " << i;
  }
}
}  // namespace

TEST(ViewPictureTest, SteadyViewsAreDrawnOnceIntoTheirPicturesAndLookAsDrawnDirectly) {
  Screen screen;
  const auto direct = pixels(screen.compose());
  EXPECT_EQ(screen.draws(), 4);  // the first frame draws directly: nothing has held still yet
  screen.compose();
  EXPECT_EQ(screen.draws(), 8);  // held still: drawn into the pictures
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(differences(pixels(screen.compose()), direct), 0) << "frame " << i + 3;
  }
  EXPECT_EQ(screen.draws(), 8);  // copied since
  // New text where the label stood: drawn once, straight into its new picture.
  screen.label->setText("Score: 10");
  for (int i = 0; i < 3; ++i) screen.compose();
  EXPECT_EQ(screen.draws(), 9);
  // A score going up and down at every frame comes back to the pictures of its earlier texts, and
  // each frame shows its own.
  for (int i = 0; i < 6; ++i) {
    const std::string shown = i % 2 ? "Score: 11" : "Score: 10";
    screen.label->setText(shown);
    const auto frame = pixels(screen.compose());
    Screen fresh;
    fresh.label->setText(shown);
    EXPECT_EQ(differences(frame, pixels(fresh.compose())), 0) << shown;
  }
  EXPECT_EQ(screen.draws(), 10);  // "Score: 11" once
}

TEST(ViewPictureTest, AChangeShowsOnTheNextFrameAsIfDrawnAfresh) {
  struct Case {
    const char* change;
    std::function<void(Screen&)> apply;
  } cases[] = {
      {"label text", [](Screen& s) { s.label->setText("Score: 10"); }},
      {"label colour", [](Screen& s) { s.label->setTextColor(UIColor::whiteColor()); }},
      {"label font", [](Screen& s) { s.label->setFont(UIFont::fontWithName("Arial", 14)); }},
      {"label alpha", [](Screen& s) { s.label->setAlpha(0.4f); }},
      {"label hidden", [](Screen& s) { s.label->setHidden(true); }},
      {"label frame, whole points", [](Screen& s) { s.label->setFrame(CGRectMake(200, 60, 100, 30)); }},
      {"label frame, fraction", [](Screen& s) { s.label->setCenter(CGPointMake(280.3f, 60.6f)); }},
      {"label size", [](Screen& s) { s.label->setBounds(CGRectMake(0, 0, 60, 30)); }},
      {"label background", [](Screen& s) { s.label->setBackgroundColor(UIColor::redColor()); }},
      {"button pressed", [](Screen& s) { s.button->setHighlighted(true); }},
      {"button title", [](Screen& s) { s.button->setTitle("Try Again", UIControlState::Normal); }},
      {"button title font", [](Screen& s) { s.button->titleLabel()->setFont(UIFont::fontWithName("Arial", 26)); }},
      {"button turned", [](Screen& s) { s.button->setTransform(CGAffineTransformIdentity); }},
      {"button alpha", [](Screen& s) { s.button->setAlpha(0.5f); }},
      {"picture", [](Screen& s) { s.picture->setImage(UIImage::imageNamed("glass3.png")); }},
      {"text view text", [](Screen& s) { s.text->setText("Another text"); }},
      {"superview moved", [](Screen& s) { s.root->setCenter(CGPointMake(170, 245)); }},
      {"superview faded: the pictures are painted into its group", [](Screen& s) { s.root->setAlpha(0.6f); }},
  };
  for (const auto& c : cases) {
    Screen cached;
    for (int i = 0; i < 3; ++i) cached.compose();
    const auto before = pixels(cached.compose());
    c.apply(cached);
    const auto after = pixels(cached.compose());

    Screen fresh;
    c.apply(fresh);
    EXPECT_GT(differences(after, before), 0) << c.change << ": the change does not show";
    EXPECT_EQ(differences(after, pixels(fresh.compose())), 0) << c.change;
  }
}

// Rows of "Row N" in sections of the given sizes; their cells say that they paint opaque, or not.
struct Rows : UITableViewDataSource {
  struct Unsaid : UITableViewCell {
    using UITableViewCell::UITableViewCell;
    std::optional<CGRect> opaqueRect() const override { return std::nullopt; }
  };
  Rows(std::vector<int> sections, bool saysOpaque) : sections(std::move(sections)), saysOpaque(saysOpaque) {}
  int numberOfSectionsInTableView(UITableView&) override { return static_cast<int>(sections.size()); }
  int tableViewNumberOfRowsInSection(UITableView&, int section) override { return sections[section]; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, NSIndexPath path) override {
    auto cell = saysOpaque ? std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "")
                           : std::make_shared<Unsaid>(UITableViewCellStyle::Default, "");
    cell->textLabel()->setText("Row " + std::to_string(path.row));
    return cell;
  }
  std::vector<int> sections;
  bool saysOpaque;
};

// Views that paint their bounds opaque hide what lies under them, which is then drawn around them
// only: the frames look as when they paint the same without saying so, at fractional edges too, where
// two of them meet as well. So do a grouped table's rows over a picture, which hide it together: not at
// their groups' rounded ends, between the groups, or where the rows of the data source before lay;
// the ends, copied where they are opaque and blended around that, look as drawn directly.
TEST(ViewPictureTest, WhatOpaqueViewsHideIsDrawnAroundThemAndLooksTheSame) {
  struct Filled : UIView {
    using UIView::UIView;
    void drawRect(Canvas& canvas, const CGRect&) override { canvas.fillRect(bounds(), UIColor::colorWithRed(0.9f, 0.5f, 0.1f, 1)); }
  };
  const auto halves = [](bool saysOpaque) {
    Screen screen;
    auto cover = std::make_shared<UIView>(CGRectMake(30.5f, 100.25f, 250, 200));
    for (const CGRect half : {CGRectMake(0, 0, 250, 100), CGRectMake(0, 100, 250, 100)}) {
      std::shared_ptr<UIView> part;
      if (saysOpaque) {
        part = std::make_shared<UIView>(half);
        part->setBackgroundColor(UIColor::colorWithRed(0.9f, 0.5f, 0.1f, 1));
      } else {
        part = std::make_shared<Filled>(half);
      }
      cover->addSubview(part);
    }
    screen.root->insertSubviewAtIndex(cover, 2);  // over the label and the button, under the rest
    std::vector<std::vector<std::uint8_t>> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(pixels(screen.compose()));
    return shown;
  };
  const auto table = [](bool saysOpaque) {
    Screen screen;
    auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 480));
    picture->setImage(UIImage::imageNamed("HighScore_bg.png"));
    screen.root->addSubview(picture);
    // Not in a window: the table loads its rows as it is drawn.
    auto rows = std::make_shared<Rows>(std::vector<int>{4, 3}, saysOpaque);
    auto table = std::make_shared<UITableView>(CGRectMake(0, 60, 320, 400), UITableViewStyle::Grouped);
    table->setBackgroundColor(UIColor::clearColor());
    table->setRowHeight(30);
    table->setDataSource(rows);
    screen.root->addSubview(table);
    std::vector<std::vector<std::uint8_t>> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(pixels(screen.compose()));
    auto fewer = std::make_shared<Rows>(std::vector<int>{1}, saysOpaque);
    table->setDataSource(fewer);
    for (int i = 0; i < 3; ++i) shown.push_back(pixels(screen.compose()));
    return shown;
  };
  for (const auto& frames : {std::function(halves), std::function(table)}) {
    const auto plain = frames(false), covered = frames(true);
    // Drawn directly under the clip (the first frame), an antialiased edge may round one step apart.
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(differences(covered[i], plain[i], 1), 0) << "frame " << i;
    // Copied from the pictures, the rows' rounded ends look as drawn directly.
    EXPECT_EQ(differences(covered[2], covered[0], 1), 0);
  }
}

TEST(ViewPictureTest, ThePicturesOfAnAnimatingImageViewFollowEachOther) {
  RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  Screen screen;
  screen.picture->setAnimationImages({UIImage::imageNamed("glass.png"), UIImage::imageNamed("glass7.png")});
  screen.picture->setAnimationDuration(0.2);  // 0.1 s each
  screen.picture->startAnimating();
  for (int i = 0; i < 3; ++i) screen.compose();
  const auto first = pixels(screen.compose());
  RunLoop::main().advance(0.1);
  const auto second = pixels(screen.compose());
  EXPECT_GT(differences(first, second), 0);
  RunLoop::main().advance(0.1);
  EXPECT_EQ(differences(pixels(screen.compose()), first), 0);
}

TEST(ViewPictureTest, TheStatusBarShowsTheNextMinuteOfItsClock) {
  RunLoop::main().reset(std::make_shared<VirtualClock>(1797595200));  // noon
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  FrameBuffer frame;
  for (int i = 0; i < 3; ++i) window->composeInto(frame);
  const auto noon = pixels(frame);
  RunLoop::main().advance(30);
  window->composeInto(frame);
  EXPECT_EQ(differences(pixels(frame), noon), 0);
  RunLoop::main().advance(30);
  window->composeInto(frame);
  EXPECT_GT(differences(pixels(frame), noon), 0);
}

// Ten faded copies of one picture over each other, as the beer goggles show a date: while none
// changes they are blended once into one picture, which looks as the copies blended one by one, and a
// change of any of them shows on the next frame.
TEST(ViewPictureTest, StillOverlappingCopiesAreBlendedOnceAndShowEachChange) {
  struct Copies {
    Copies() {
      root->setBackgroundColor(UIColor::colorWithRed(0.1f, 0.2f, 0.3f, 1));
      for (int i = 0; i < 10; ++i) {
        auto copy = std::make_shared<Counted<UIImageView>>(CGRectMake(40 + 3 * i, 100 + 2 * i, 200, 150));
        copy->setImage(UIImage::imageNamed("glass.png"));
        copy->setAlpha(i == 0 ? 1 : 0.1f * i);
        root->addSubview(copy);
        copies.push_back(copy);
      }
    }
    const FrameBuffer& compose() {
      root->composeInto(frame);
      return frame;
    }
    int draws() const {
      int total = 0;
      for (const auto& copy : copies) total += copy->draws;
      return total;
    }
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    std::vector<std::shared_ptr<Counted<UIImageView>>> copies;
    FrameBuffer frame{320, 480, 2};
  };
  Copies screen;
  const auto direct = pixels(screen.compose());
  screen.compose();
  const int drawn = screen.draws();
  // Blended together first, then over the background: each step rounds a little otherwise.
  constexpr int kRounding = 4;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(differences(pixels(screen.compose()), direct, kRounding), 0) << "frame " << i + 3;
  }
  EXPECT_EQ(screen.draws(), drawn);  // copied since

  const std::function<void(Copies&)> changes[] = {
      [](Copies& s) { s.copies[4]->setAlpha(0.9f); },
      [](Copies& s) { s.copies[9]->setCenter(CGPointMake(150, 300)); },
      [](Copies& s) { s.copies[0]->setImage(UIImage::imageNamed("glass7.png")); },
      [](Copies& s) { s.copies[2]->setHidden(true); },
  };
  // A change where the copies stood still is blended into their new picture at once.
  expectEachChangeShows<Copies>(changes, kRounding);
}

// A view that keeps a picture of its own (a menu's background) and the still views over it, a plain
// view holding a label among them (a table row's content): one picture while none changes, looking as
// they did drawn one by one; any change shows on the next frame.
TEST(ViewPictureTest, AKeptBackgroundAndTheStillViewsOverItAreOnePicture) {
  struct Menu {
    Menu() {
      background->setImage(UIImage::imageNamed("glass.png"));
      for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<Counted<UIButton>>(UIButtonType::Custom);
        button->setFrame(CGRectMake(10 + 150 * (i % 2), 140 + 60 * (i / 2), 139, 44));
        button->setBackgroundImage(UIImage::imageNamed("but_on_start.png"), UIControlState::Normal);
        button->setTitle("Test", UIControlState::Normal);
        background->addSubview(button);
        buttons.push_back(button);
      }
      label->setText("Player 90");
      label->setTextColor(UIColor::whiteColor());
      label->setBackgroundColor(UIColor::clearColor());
      row->addSubview(label);  // reaches past the row's right edge
      background->addSubview(row);
      window->addSubview(background);
    }
    const FrameBuffer& compose() {
      window->composeInto(frame);
      return frame;
    }
    int draws() const {
      int total = background->draws + label->draws;
      for (const auto& button : buttons) total += button->draws;
      return total;
    }
    std::shared_ptr<UIView> window = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<Counted<UIImageView>> background = std::make_shared<Counted<UIImageView>>(CGRectMake(0, 20, 320, 416));
    std::vector<std::shared_ptr<Counted<UIButton>>> buttons;
    std::shared_ptr<UIView> row = std::make_shared<UIView>(CGRectMake(20, 300, 280, 40));
    std::shared_ptr<Counted<UILabel>> label = std::make_shared<Counted<UILabel>>(CGRectMake(220, 5, 80, 30));
    FrameBuffer frame{320, 480, 2};
  };
  Menu screen;
  const auto direct = pixels(screen.compose());
  screen.compose();
  const int drawn = screen.draws();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(differences(pixels(screen.compose()), direct), 0) << "frame " << i + 3;
  }
  EXPECT_EQ(screen.draws(), drawn);  // copied since

  const std::function<void(Menu&)> changes[] = {
      [](Menu& s) { s.background->setImage(UIImage::imageNamed("glass7.png")); },
      [](Menu& s) { s.buttons[1]->setBackgroundImage(UIImage::imageNamed("start_off.png"), UIControlState::Normal); },
      [](Menu& s) { s.buttons[2]->setTitle("Other", UIControlState::Normal); },
      [](Menu& s) { s.buttons[3]->setHidden(true); },
      [](Menu& s) { s.background->setCenter(CGPointMake(160, 250)); },
      [](Menu& s) { s.label->setText("Player 80"); },
      [](Menu& s) { s.row->setCenter(CGPointMake(170, 330)); },
      [](Menu& s) { s.row->setBackgroundColor(UIColor::whiteColor()); },
      [](Menu& s) { s.row->setClipsToBounds(true); },
      [](Menu& s) { s.background->addSubview(s.label); },  // the same views in the same order, in another tree
  };
  expectEachChangeShows<Menu>(changes);
}
