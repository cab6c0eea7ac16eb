// The photo library picker: from presenting it over a folder of 500 JPEG photos to its first composed
// frame, with the time until every thumbnail in sight is drawn (they are made on another thread); and
// a steady frame of the grid with 200 thumbnails made. Writing the photos takes most of a run: a quick
// run makes fewer.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include "BenchLaunch.h"
#include "FrameCopyAnchor.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "services/PhotoGridCell.h"
#include "services/PhotoGridView.h"
#include "services/UIImagePickerController.h"
#include "support/TempDir.h"
#include "ui/UINavigationController.h"
#include "ui/UIWindow.h"

namespace {
// The colour of photo i, as gdk_pixbuf_fill takes it (0xRRGGBBAA).
guint32 photoColour(int i) { return 0x204060ffu + (static_cast<guint32>(i) << 8); }

// `count` JPEG files of width x height, each of its own colour.
void writePhotos(const std::string& dir, int count, int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  for (int i = 0; i < count; ++i) {
    gdk_pixbuf_fill(pixbuf, photoColour(i));
    const std::string file = dir + "/photo" + std::to_string(i) + ".jpg";
    gdk_pixbuf_save(pixbuf, file.c_str(), "jpeg", nullptr, "quality", "80", nullptr);
  }
  g_object_unref(pixbuf);
}

// The library picker presented without its slide-in, so that the next frame shows it.
std::shared_ptr<PhotoGridView> presentPicker(AppSession& session) {
  auto picker = std::make_shared<UIImagePickerController>();
  session.navigationController()->presentModalViewController(picker, false);
  return std::static_pointer_cast<PhotoGridView>(picker->topViewController()->view());
}

// The grid's cells in sight.
std::vector<std::shared_ptr<PhotoGridCell>> cellsInSight(const PhotoGridView& grid) {
  std::vector<std::shared_ptr<PhotoGridCell>> shown;
  for (const auto& cell : grid.cells()) {
    if (cell->frame().maxY() > 0 && cell->frame().minY() < grid.bounds().size.height) shown.push_back(cell);
  }
  return shown;
}

bool everyThumbnailInSight(const PhotoGridView& grid) {
  for (const auto& cell : cellsInSight(grid)) {
    if (!cell->thumbnail()) return false;
  }
  return true;
}

// Whether the frame shows the grid: the middle of the first cell in sight is its photo's colour (when
// its thumbnail is made) or the waiting grey.
bool frameShowsGrid(const FrameBuffer& frame, const PhotoGridView& grid) {
  const auto shown = cellsInSight(grid);
  if (shown.empty() || !grid.window()) return false;
  const auto& cell = *shown.front();
  const UIColor at = frame.colorAt(cell.convertPointToWindow({cell.bounds().midX(), cell.bounds().midY()}));
  const auto near = [](float a, float b) { return std::abs(a - b) < 0.03f; };
  if (!cell.thumbnail()) return near(at.red, 0.85f) && near(at.green, 0.85f) && near(at.blue, 0.85f);
  const std::string name = cell.describedText();  // photoN.jpg
  const guint32 colour = photoColour(std::stoi(name.substr(5)));
  return near(at.red, (colour >> 24) / 255.0f) && near(at.green, ((colour >> 16) & 0xff) / 255.0f) &&
         near(at.blue, ((colour >> 8) & 0xff) / 255.0f);
}

void BM_OpenLibraryPicker500JpegsToFirstFrame(benchmark::State& state) {
  const int photos = quickBenchRun() ? 30 : 500;
  TempDir home, folder;
  writePhotos(folder.path(), photos, 1600, 1200);
  AppSession session(benchLaunchOptions(home.path(), static_cast<int>(state.range(0))));
  session.setPhotosFolder(folder.path());
  double toThumbnails = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.relaunch();  // a library that has made no thumbnail yet
    const auto began = std::chrono::steady_clock::now();
    state.ResumeTiming();
    auto grid = presentPicker(session);
    const FrameBuffer& frame = session.compose();
    state.PauseTiming();
    cells = grid->cells().size();
    if (!frameShowsGrid(frame, *grid)) {
      state.SkipWithError("the first frame does not show the picker");
      break;
    }
    // As the window's loop runs: what the thumbnail thread has handed over so far, without waiting
    // for the rest (a virtual loop's advance waits for all background work before it moves on).
    while (!everyThumbnailInSight(*grid)) session.waitAndRun(0.0002);
    if (!frameShowsGrid(session.compose(), *grid)) {
      state.SkipWithError("the thumbnails do not show");
      break;
    }
    toThumbnails += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.ResumeTiming();
  }
  session.terminate();
  if (cells != static_cast<std::size_t>(photos)) state.SkipWithError("the grid does not show every photo");
  state.counters["photos"] = static_cast<double>(cells);
  // Wall time from presenting the picker to the frame with every thumbnail in sight.
  state.counters["thumbnails_ms"] = benchmark::Counter(toThumbnails * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenLibraryPicker500JpegsToFirstFrame)
    ->Apply(atBothScales)
    ->Iterations(quickBenchRun() ? 1 : 10)
    ->Repetitions(quickBenchRun() ? 1 : 3)
    ->Unit(benchmark::kMillisecond);

// The picker's grid over a library of 200 photos, every thumbnail made.
void BM_ComposePhotoGridFrame(benchmark::State& state) {
  TempDir home, folder;
  writePhotos(folder.path(), 200, 160, 120);
  AppSession session(benchLaunchOptions(home.path(), static_cast<int>(state.range(0))));
  session.setPhotosFolder(folder.path());
  session.launch();
  auto grid = presentPicker(session);
  const auto allMade = [&] {
    for (const auto& cell : grid->cells()) {
      if (!cell->thumbnail()) return false;
    }
    return true;
  };
  while (!allMade()) session.waitAndRun(0.0002);
  if (grid->cells().size() != 200) return state.SkipWithError("the grid does not show 200 photos");
  if (!frameShowsGrid(session.compose(), *grid)) return state.SkipWithError("the frame does not show the picker");
  for (auto _ : state) benchmark::DoNotOptimize(session.composeWhole().data());
  session.terminate();
}
BENCHMARK(BM_ComposePhotoGridFrame)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);
}  // namespace
