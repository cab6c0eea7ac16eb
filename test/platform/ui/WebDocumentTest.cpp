#include <gtest/gtest.h>
#include <string>
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "RecordingCanvas.h"
#include "ui/PageBudget.h"
#include "ui/WebDocument.h"

namespace {
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Paragraphs each opening a font of its own, which the parser opens again in every later paragraph.
std::string fonts(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "<p><font color=\"#" + std::to_string(100000 + i) + "\">x</p>";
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
      // Deep enough to overflow the parser's stack, or to take it minutes, were it to see them.
      {"300,000 spans in a paragraph", "<p>" + repeated("<span>", 300000), false},
      {"400,000 bold elements", repeated("<b>", 400000), false},
      {"400,000 divisions", repeated("<div>", 400000), false},
      {"paragraphs each reopening a new font", fonts(200), false},
      // Closed implicitly, as the parser closes them: shallow.
      {"unclosed paragraphs, items, cells and options",
       repeated("<p>para <i>x", 300) + "<ul>" + repeated("<li>item <b>bold", 300) + "</ul><table>" +
           repeated("<tr><td>a<td>b", 300) + "</table><dl>" + repeated("<dt>t<dd>d", 200) + "</dl><select>" +
           repeated("<option>o", 200) + "</select>",
       true},
      {"markup in comments, scripts and attributes", repeated("<!-- <div> --><script>'<div>'</script><p title='<div>'>", 300), true},
  };
  for (const auto& c : cases) {
    const auto page = read(c.html);
    EXPECT_EQ(page != nullptr, c.read) << c.what;
    if (page) page->layout(320);
  }
}

TEST(WebDocument, ARepeatedBackgroundIsDrawnOnlyWhereThePageIsDrawnInOneFill) {
  const unsigned char pixels[4 * 4 * 3] = {};
  const auto tile = UIImage::imageWithBitmap(ImageBitmap::fromRGB(pixels, 4, 4, 12), "tile");
  struct Case {
    const char* what;
    std::string style;
    CGRect drawn, expected;
  };
  const Case cases[] = {
      {"a long box", "height: 20000px; background: url(tile.png) repeat", CGRectMake(0, 1000, 320, 480),
       CGRectMake(0, 1000, 320, 481)},
      // Seen whole when scaled to fit: a frame of it took 39 s tile by tile.
      {"a 100,000 px square", "width: 100000px; height: 100000px; background: url(tile.png) repeat",
       CGRectMake(0, 0, 100000, 131250), CGRectMake(0, 0, 100000, 100000)},
      {"repeated across only", "height: 20000px; background: url(tile.png) repeat-x 0 30px", CGRectMake(0, 0, 320, 480),
       CGRectMake(0, 30, 320, 4)},
  };
  for (const auto& c : cases) {
    auto page = read("<body style=\"margin: 0\"><div style=\"" + c.style + "\">x</div>");
    ASSERT_TRUE(page);
    page->setImage("http://127.0.0.1/tile.png", tile);
    page->layout(320);
    RecordingCanvas canvas;
    page->draw(canvas, c.drawn);
    EXPECT_TRUE(canvas.images.empty()) << c.what;
    ASSERT_EQ(canvas.tiled.size(), 1u) << c.what;
    EXPECT_EQ(canvas.tiled[0].rect, c.expected) << c.what;
    EXPECT_EQ(canvas.tiled[0].tile.size, CGSizeMake(4, 4)) << c.what;
  }
}

TEST(WebDocument, DashedAndDottedBordersAreStrokedOnlyWhereThePageIsDrawn) {
  auto page = read("<body style=\"margin: 0\"><div style=\"height: 20000px; border-top: 2px dashed red; "
                   "border-left: 3px dotted red; border-bottom: 1px solid red\">x</div>");
  ASSERT_TRUE(page);
  page->layout(320);
  struct Case {
    CGRect drawn;
    std::vector<RecordingCanvas::Line> expected;
  };
  const Case cases[] = {
      {CGRectMake(0, 0, 320, 480), {{{0, 1}, {320, 1}, 2, 6}, {{1.5f, 0}, {1.5f, 481}, 3, 3}}},
      // In step with the top, from the last dot before the part drawn.
      {CGRectMake(0, 10000, 320, 480), {{{1.5f, 9996}, {1.5f, 10481}, 3, 3}}},
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    page->draw(canvas, c.drawn);
    ASSERT_EQ(canvas.lines.size(), c.expected.size()) << c.drawn.minY();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const auto &line = canvas.lines[i], &expected = c.expected[i];
      EXPECT_EQ(line.from, expected.from) << c.drawn.minY() << " " << i;
      EXPECT_EQ(line.to, expected.to) << c.drawn.minY() << " " << i;
      EXPECT_EQ(line.width, expected.width) << c.drawn.minY() << " " << i;
      EXPECT_EQ(line.dash, expected.dash) << c.drawn.minY() << " " << i;
    }
  }
}

TEST(WebDocument, APageIsLaidOutAndShownAtMost100000PointsEachWay) {
  for (const char* side : {"100000px", "1000000px"}) {
    auto page = read(std::string("<body style=\"margin: 0\"><div style=\"width: ") + side + "; height: " + side + "\">x</div>");
    ASSERT_TRUE(page);
    page->layout(320);
    EXPECT_EQ(page->size(), CGSizeMake(100000, 100000)) << side;
  }
}

TEST(WebDocument, PagesOverABudgetAreRefusedBeforeTheParserSeesThem) {
  struct Case {
    const char* what;
    std::string html;
    bool read;
  };
  const auto rule = [](const std::string& selector) { return selector + " { color: red }\n"; };
  const Case cases[] = {
      {"2,000,000 bytes", std::string(2000000, ' '), true},
      {"2,000,001 bytes", std::string(2000001, ' '), false},
      {"10 MB of blanks", std::string(10000000, ' '), false},
      {"10,000 elements", repeated("<br>", 9999) + "x", true},
      {"10,001 elements", repeated("<br>", 10001), false},
      {"a table of 100,000 slots", "<table>" + repeated("<tr><td>x", 99) + "<tr>" + repeated("<td>y", 1000) + "</table>", true},
      {"a table of 3,000 rows by 3,000 columns", "<table>" + repeated("<tr><td>x", 2999) + "<tr>" + repeated("<td>y", 3000) + "</table>", false},
      {"a table whose spans make 10,000 x 1,000 slots", "<table>" + repeated("<tr><td>x", 9999) + "<tr><td colspan=999>y</table>", false},
      {"a usual style sheet", "<style>" + repeated(rule("h1, .box > p a:hover, #menu li + li"), 300) + "</style>", true},
      {"1,000 selectors", "<style>" + repeated(rule("a, b"), 500) + "</style>", true},
      {"1,001 selectors", "<style>" + repeated(rule("a, b"), 500) + rule("i") + "</style>", false},
      {"selectors and comments over 1,000", "<style>" + repeated(rule("a") + "/* note */", 501) + "</style>", false},
      {"a selector of 256 characters", "<style>" + rule(std::string(256, 'a')) + "</style>", true},
      {"a selector of 257 characters", "<style>" + rule(std::string(257, 'a')) + "</style>", false},
      // Each closing brace before an opening one makes the layout engine read the rest again.
      {"a 22 KB run standing as one selector", "<style>" + repeated(".; font-size: 20px }", 1100) + "{}</style>", false},
      {"a selector inside a media rule", "<style>@media screen { " + rule(std::string(300, 'a')) + "}</style>", false},
      {"a small table made by style attributes",
       "<div style='display: table'><div style='display: table-row'>" + repeated("<p style='display: table-cell'>x", 3) + "</div></div>", true},
      {"a style table of 5,000 rows by 5,000 columns",
       "<div style='display: table'><div style='display:table-row'>" + repeated("<div style='display:table-cell'>x</div>", 5000) +
           "</div>" + repeated("<div style='DISPLAY: TABLE-ROW'></div>", 4998) + "</div>", false},
      {"a style table of 500 rows by 500 columns",
       "<div style='display: table'><div style='display:table-row'>" + repeated("<div style='display:table-cell'>x</div>", 500) +
           "</div>" + repeated("<div style='display:table-row'></div>", 498) + "</div>", false},
      {"cells made by a sheet beside an HTML table", "<style>.c { display: table-cell }</style><p class=c>x<table>" +
           repeated("<tr>" + repeated("<td>y", 10), 10) + "</table>" + repeated("<p>z", 100), true},
      {"rows and cells made by a sheet for 100 elements", "<style>.r { display: table-row } .c { display: table-cell }</style>" +
           repeated("<div class=r><div class=c>x</div></div>", 50), true},
      {"rows and cells made by a sheet for 2,000 elements", "<style>.r { display: table-row } .c { display: table-cell }</style>" +
           repeated("<div class=r><div class=c>x</div></div>", 1000), false},
      {"rows made by a sheet for cells that span 1,000 columns", "<style>p:after { display: table-row }</style>" +
           repeated("<p colspan=1000 style='display: table-cell'>x", 20), false},
  };
  for (const auto& c : cases) {
    const auto page = read(c.html);
    EXPECT_EQ(page != nullptr, c.read) << c.what;
  }
}

TEST(WebDocument, TableSpansAreClampedAsBrowsersClampThem) {
  struct Case {
    std::string attribute, expected;
  };
  const Case cases[] = {
      {"colspan=99999999999", "colspan=\"1000\""},  {"colspan=\"1000\"", "colspan=\"1000\""},
      {"COLSPAN='1001'", "COLSPAN=\"1000\""},       {"colspan=0", "colspan=\"1\""},
      {"colspan=-5", "colspan=\"1\""},              {"colspan", "colspan=\"1\""},
      {"colspan=\" 3px\"", "colspan=\"3\""},        {"rowspan=999999999999", "rowspan=\"65534\""},
      {"rowspan=65534", "rowspan=65534"},           {"rowspan=0", "rowspan=\"65534\""},
      {"rowspan=x", "rowspan=\"1\""},
  };
  for (const auto& c : cases) {
    const auto page = PageBudget::admit("<table><tr><td " + c.attribute + ">a</td></tr></table>");
    ASSERT_TRUE(page) << c.attribute;
    EXPECT_EQ(*page, "<table><tr><td " + c.expected + ">a</td></tr></table>");
  }
  // The pages that grew a grid until the program was killed, or crashed the layout when drawn.
  for (const std::string html : {"<table><tr><td>a</td></tr><tr><td colspan=\"99999999999\">b</td></tr></table>",
                                 "<table><tr><td rowspan=999999999999>r</td><td>x</td></tr></table>",
                                 "<table><tr><td>x</td><td rowspan=0>r</td></tr><tr><td>y</td></tr></table>"}) {
    auto page = read(html);
    ASSERT_TRUE(page) << html;
    page->layout(320);
    EXPECT_LE(page->size().width, 1000 * 3) << html;
    RecordingCanvas canvas;
    page->draw(canvas, CGRectMake(0, 0, 320, 480));
  }
}
