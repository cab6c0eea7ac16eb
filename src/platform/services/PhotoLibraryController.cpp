#include "services/PhotoLibraryController.h"
#include <vector>
#include "foundation/BackgroundJob.h"
#include "foundation/SharedAs.h"
#include "graphics/ImageScaler.h"
#include "graphics/UIImage.h"
#include "services/PhotoGridCell.h"
#include "services/PhotoGridView.h"
#include "services/PhotoLibrary.h"
#include "services/UIImagePickerController.h"
#include "ui/UIBarButtonItem.h"
#include "ui/UIScreen.h"

namespace {
using Result = std::pair<std::string, std::shared_ptr<UIImage>>;

// Runs `job` as background work of this launch and hands each of its results to `done` on the main
// thread, unless the screen has gone by then; a job that fails hands on `failed`.
template <class Screen, class Job, class Done>
void inBackground(const std::shared_ptr<Screen>& screen, const std::shared_ptr<std::atomic<bool>>& gone, Job job,
                  Done done, Result failed) {
  BackgroundJob::start<Result>(
      [gone, job](BackgroundWork& work, const BackgroundJob::Hand<Result>& hand) { job(work, *gone, hand); },
      [weak = std::weak_ptr<Screen>(screen), done](const Result& result) {
        if (auto self = weak.lock()) done(*self, result);
      },
      [failed](const std::string&) { return failed; });
}
}  // namespace

PhotoLibraryController::PhotoLibraryController() {
  setTitle("Photos");
  navigationItem().setRightBarButtonItem(UIBarButtonItem::initWithTitle("Cancel", UIBarButtonItemStyle::Plain, [this] {
    if (auto* picker = dynamic_cast<UIImagePickerController*>(navigationController())) picker->didCancel();
  }));
}

PhotoLibraryController::~PhotoLibraryController() { *gone_ = true; }

void PhotoLibraryController::loadView() {
  grid_ = std::make_shared<PhotoGridView>(UIScreen::mainScreen().applicationFrame());
  grid_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  grid_->setPickHandler([this](const std::string& path) { pick(path); });
  setView(grid_);
}

void PhotoLibraryController::viewDidLoad() {
  auto library = PhotoLibrary::shared();
  std::vector<std::shared_ptr<PhotoGridCell>> cells;
  std::vector<PhotoLibrary::Photo> missing;
  for (const auto& photo : library->photos()) {
    auto cell = std::make_shared<PhotoGridCell>(photo.path, photo.name);
    cell->setThumbnail(library->cachedThumbnail(photo));
    if (!cell->thumbnail()) missing.push_back(photo);
    cells.push_back(std::move(cell));
  }
  grid_->setCells(std::move(cells));
  if (missing.empty()) return;
  inBackground(
      sharedAs<PhotoLibraryController>(this), gone_,
      [library, missing](BackgroundWork& work, std::atomic<bool>& gone, auto hand) {
        for (const auto& photo : missing) {
          if (work.cancelled() || gone) return;
          auto thumbnail = ImageScaler::squareThumbnailOfFile(photo.path, PhotoLibrary::kThumbnailPixels);
          if (thumbnail) library->cacheThumbnail(photo, thumbnail);
          hand(Result{photo.path, thumbnail});
        }
      },
      [](PhotoLibraryController& self, const Result& result) { self.thumbnailArrived(result.first, result.second); },
      Result{});  // the photos not done yet keep no thumbnail
}

void PhotoLibraryController::thumbnailArrived(const std::string& path, const std::shared_ptr<UIImage>& thumbnail) {
  for (const auto& cell : grid_->cells()) {
    if (cell->path() != path) continue;
    if (thumbnail) {
      cell->setThumbnail(thumbnail);
    } else {
      grid_->removeCell(cell.get());  // not a picture after all
    }
    return;
  }
}

void PhotoLibraryController::pick(const std::string& path) {
  if (picking_) return;
  picking_ = true;
  inBackground(
      sharedAs<PhotoLibraryController>(this), gone_,
      [path](BackgroundWork&, std::atomic<bool>&, auto hand) { hand(Result{path, UIImage::imageWithContentsOfFile(path)}); },
      [](PhotoLibraryController& self, const Result& result) { self.picked(result.first, result.second); },
      Result{path, nullptr});
}

void PhotoLibraryController::picked(const std::string& path, const std::shared_ptr<UIImage>& photo) {
  picking_ = false;
  if (!photo) return thumbnailArrived(path, nullptr);
  if (auto* picker = dynamic_cast<UIImagePickerController*>(navigationController())) picker->didFinishPicking(photo);
}
