#include "services/PhotoLibraryController.h"
#include <thread>
#include <vector>
#include "foundation/RunLoop.h"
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
// Runs `job` on its own thread as background work of this launch and hands its result to `done`
// on the main thread, unless the screen has gone by then.
template <class Screen, class Job, class Done>
void inBackground(const std::shared_ptr<Screen>& screen, const std::shared_ptr<std::atomic<bool>>& gone, Job job,
                  Done done) {
  std::thread([work = RunLoop::main().beginBackgroundWork(), weak = std::weak_ptr<Screen>(screen), gone, job, done] {
    job(*work, *gone, [&](auto result) {
      work->post([weak, done, result] {
        if (auto self = weak.lock()) done(*self, result);
      });
    });
  }).detach();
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
  using Result = std::pair<std::string, std::shared_ptr<UIImage>>;
  inBackground(
      sharedAs<PhotoLibraryController>(this), gone_,
      [library, missing](BackgroundWork& work, std::atomic<bool>& gone, auto hand) {
        for (const auto& photo : missing) {
          if (work.cancelled() || gone) return;
          auto image = UIImage::imageWithContentsOfFile(photo.path);
          auto thumbnail = image ? ImageScaler::squareThumbnail(*image, PhotoLibrary::kThumbnailPixels) : nullptr;
          if (thumbnail) library->cacheThumbnail(photo, thumbnail);
          hand(Result{photo.path, thumbnail});
        }
      },
      [](PhotoLibraryController& self, const Result& result) { self.thumbnailArrived(result.first, result.second); });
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
  using Result = std::pair<std::string, std::shared_ptr<UIImage>>;
  inBackground(
      sharedAs<PhotoLibraryController>(this), gone_,
      [path](BackgroundWork&, std::atomic<bool>&, auto hand) { hand(Result{path, UIImage::imageWithContentsOfFile(path)}); },
      [](PhotoLibraryController& self, const Result& result) { self.picked(result.first, result.second); });
}

void PhotoLibraryController::picked(const std::string& path, const std::shared_ptr<UIImage>& photo) {
  picking_ = false;
  if (!photo) return thumbnailArrived(path, nullptr);
  if (auto* picker = dynamic_cast<UIImagePickerController*>(navigationController())) picker->didFinishPicking(photo);
}
