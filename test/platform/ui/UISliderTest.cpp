#include <gtest/gtest.h>
#include "RecordingCanvas.h"
#include "graphics/UIImage.h"
#include "ui/UISlider.h"

TEST(UISlider, KeepsItsValueInRangeAndSplitsTheTrackAtTheThumb) {
  UISlider slider(CGRectMake(0, 0, 223, 400));
  slider.setMinimumValue(0);
  slider.setMaximumValue(120);
  slider.setValue(130);
  EXPECT_EQ(slider.value(), 120);
  slider.setValue(-5);
  EXPECT_EQ(slider.value(), 0);

  auto low = UIImage::imageNamed("timebar_on.png");
  auto high = UIImage::imageNamed("timebar.png");
  ASSERT_TRUE(low && high);
  slider.setMinimumTrackImage(low, UIControlState::Normal);
  slider.setMaximumTrackImage(high, UIControlState::Normal);
  slider.setValue(60);
  RecordingCanvas canvas;
  slider.drawRect(canvas, slider.bounds());
  ASSERT_EQ(canvas.images.size(), 2u);
  // The thumb's centre travels over the width less one thumb: half way is x 111.5; the track sits
  // in the middle of the 400 point high bounds.
  const CGFloat trackHeight = low->size().height;
  EXPECT_EQ(canvas.images[0].rect, CGRectMake(0, 200 - trackHeight / 2, 111.5f, trackHeight));
  EXPECT_EQ(canvas.images[1].rect, CGRectMake(111.5f, 200 - trackHeight / 2, 111.5f, trackHeight));
}
