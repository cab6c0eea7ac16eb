#include <gtest/gtest.h>
#include <string>
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "RecordingCanvas.h"
#include "ui/WebDocument.h"

namespace {
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::unique_ptr<WebDocument> read(const std::string& html) {
  return WebDocument::read(html, "http://127.0.0.1/page.htm", [](const std::string&) {});
}
}  // namespace

TEST(WebDocument, PagesNestedTooDeeplyForLayoutAreRefused) {
  struct Case {
    const char* what;
    std::string html;
    bool read;
  };
  const std::string cssTable = R"(<div style="display: table"><div style="display: table-cell">)";
  const Case cases[] = {
      {"a long flat page", repeated("<p><b>word</b> <a href=\"x.htm\">link</a></p>", 2000), true},
      {"elements within the limit", repeated("<div>", 100) + "x", true},
      {"elements past the limit", repeated("<div>", 200) + "x", false},
      {"unclosed inline elements past the limit", repeated("<b>", 5000) + "x", false},
      {"tables within the limit", repeated("<table><tr><td>", 8) + "x", true},
      {"tables past the limit", repeated("<table><tr><td>", 9) + "x", false},
      {"tables by style past the limit", repeated(cssTable, 9) + "x", false},
      {"tables side by side", repeated("<table><tr><td>" + repeated("<table><tr><td>x</table>", 6) + "</table>", 50), true},
  };
  for (const auto& c : cases) {
    const auto page = read(c.html);
    EXPECT_EQ(page != nullptr, c.read) << c.what;
    if (page) page->layout(320);
  }
}

TEST(WebDocument, ARepeatedBackgroundIsDrawnOnlyWhereThePageIsDrawn) {
  auto page = read(R"(<body style="margin: 0"><div style="height: 20000px; background: url(tile.png) repeat">x</div>)");
  ASSERT_TRUE(page);
  const unsigned char pixels[4 * 4 * 3] = {};
  const auto tile = UIImage::imageWithBitmap(ImageBitmap::fromRGB(pixels, 4, 4, 12), "tile");
  page->setImage("http://127.0.0.1/tile.png", tile);
  page->layout(320);
  RecordingCanvas canvas;
  page->draw(canvas, CGRectMake(0, 1000, 320, 480));
  // 80 tiles across, 120 down, and the part rows and columns at the edges.
  EXPECT_GE(canvas.images.size(), 80u * 120u);
  EXPECT_LE(canvas.images.size(), 82u * 122u);
  for (const auto& image : canvas.images) {
    ASSERT_TRUE(image.rect.maxY() > 1000 && image.rect.minY() < 1481) << image.rect.minY();
  }
}
