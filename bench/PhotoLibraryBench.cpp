// The photo library picker: from presenting it over a folder of 500 JPEG photos to its first
// composed frame (the thumbnails fill in afterwards, on another thread). Writing the photos takes
// most of a run: a quick run makes one.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>
#include <string>
#include "BenchLaunch.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "services/PhotoGridView.h"
#include "services/UIImagePickerController.h"
#include "support/TempDir.h"
#include "ui/UINavigationController.h"

namespace {
constexpr int kPhotos = 500;

// 500 camera-sized JPEG files (1600 x 1200), each of its own colour.
void writePhotos(const std::string& dir) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 1600, 1200);
  for (int i = 0; i < kPhotos; ++i) {
    gdk_pixbuf_fill(pixbuf, 0x204060ffu + (static_cast<guint32>(i) << 8));
    const std::string file = dir + "/photo" + std::to_string(i) + ".jpg";
    gdk_pixbuf_save(pixbuf, file.c_str(), "jpeg", nullptr, "quality", "80", nullptr);
  }
  g_object_unref(pixbuf);
}

void BM_OpenLibraryPicker500JpegsToFirstFrame(benchmark::State& state) {
  TempDir home, photos;
  writePhotos(photos.path());
  LaunchOptions options;
  options.home = home.path();
  options.seed = 1;
  options.echoConsole = false;
  AppSession session(options);
  session.setPhotosFolder(photos.path());
  session.launch();
  auto navigation = session.navigationController();
  std::size_t cells = 0;
  for (auto _ : state) {
    auto picker = std::make_shared<UIImagePickerController>();
    navigation->presentModalViewController(picker, true);
    benchmark::DoNotOptimize(session.compose().data());
    state.PauseTiming();
    cells = std::static_pointer_cast<PhotoGridView>(picker->topViewController()->view())->cells().size();
    navigation->dismissModalViewControllerAnimated(false);
    picker.reset();
    session.advance(0.01);  // the thumbnail thread sees the picker gone and ends
    state.ResumeTiming();
  }
  if (cells != kPhotos) state.SkipWithError("the grid does not show every photo");
  state.counters["photos"] = static_cast<double>(cells);
}
BENCHMARK(BM_OpenLibraryPicker500JpegsToFirstFrame)->Iterations(20)->Repetitions(quickBenchRun() ? 1 : 5)->Unit(benchmark::kMillisecond);
}  // namespace
