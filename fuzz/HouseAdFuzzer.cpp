// The banner's house-ad list and index file from any bytes: the first byte says how many of the
// next bytes (1 to 4; 0: no index file) are the index file, the rest is the list. The banner is made, rotates for a
// minute and terminates without crashing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "ads/GenericAdView.h"
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

namespace {
// A home, and a bundle that is the real one except for its house-ad list.
struct Scratch {
  std::string home, bundle;
  Scratch() {
    char pattern[] = "/tmp/kvorra-fuzz-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    home = root + "/home";
    bundle = root + "/bundle";
    std::filesystem::create_directories(bundle);
    for (const auto& entry : std::filesystem::directory_iterator(KVORRA_BUNDLE_DIR)) {
      if (entry.path().filename() != "InternalAds.plist") {
        std::filesystem::create_symlink(entry.path(), bundle + "/" + entry.path().filename().string());
      }
    }
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  if (size == 0) return 0;
  const std::size_t indexSize = std::min<std::size_t>(data[0] % 5, size - 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto& files = NSFileManager::defaultManager();
  files.createFileAtPath(scratch.bundle + "/InternalAds.plist", bytes.substr(indexSize));

  LaunchContext::begin();
  // The bundle belongs to the launch: each input's launch reads the list just written.
  NSBundle::mainBundle().setResourcePath(scratch.bundle);
  RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  AppHome::setUp(scratch.home);
  const std::string index = AppHome::documentsDirectory() + "/oxadopt.dat";
  if (indexSize == 0) {
    files.removeItemAtPath(index);
  } else {
    files.createFileAtPath(index, bytes.substr(0, indexSize));
  }
  auto banner = GenericAdView::initWithIds(CGRectMake(0, 0, 320, 50), nullptr, nullptr);
  RunLoop::main().advance(60);
  banner->terminate();
  banner.reset();
  LaunchContext::end();
  return 0;
}
