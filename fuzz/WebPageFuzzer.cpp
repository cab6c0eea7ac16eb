// Any bytes as a web page the info screens show: read in the character set it declares, then refused,
// or read, given a small picture for every picture it asks for, laid out at the screen's width and its
// first screen drawn, without crashing or hanging.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "foundation/LaunchContext.h"
#include "foundation/NSBundle.h"
#include "graphics/ImageBitmap.h"
#include "graphics/OffscreenCanvas.h"
#include "graphics/UIImage.h"
#include "ui/PageCharset.h"
#include "ui/WebDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bundle belongs to the launch, so each input's launch is given it.
  LaunchContext::begin();
  NSBundle::mainBundle().setResourcePath(KVORRA_BUNDLE_DIR);
  {
    std::vector<std::string> wanted;
    auto page = WebDocument::read(PageCharset::toUTF8(std::string(reinterpret_cast<const char*>(data), size), ""),
                                  "http://127.0.0.1/iApps/page.htm", [&wanted](const std::string& url) { wanted.push_back(url); });
    if (page) {
      const unsigned char pixels[] = {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255};
      const auto picture = UIImage::imageWithBitmap(ImageBitmap::fromRGB(pixels, 2, 2, 6), "picture");
      for (const auto& url : wanted) page->setImage(url, picture);
      page->layout(320);
      page->links();
      OffscreenCanvas screen(CGSizeMake(320, 480), 1);
      page->draw(screen.canvas(), CGRectMake(0, 0, 320, 480));
    }
  }
  LaunchContext::end();
  return 0;
}
