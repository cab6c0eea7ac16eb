// The photo-library picker's screen: "Photos" with Cancel, over a grid of the library's pictures.
// The grid shows at once; the thumbnails are made on another thread and fill in as they come (a
// file that does not decode leaves the grid). A picked photo is read on that thread too.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include "ui/UIViewController.h"

class PhotoGridView;
class UIImage;

class PhotoLibraryController : public UIViewController {
 public:
  PhotoLibraryController();
  ~PhotoLibraryController() override;
  const char* className() const override { return "PhotoLibraryController"; }

  void loadView() override;
  void viewDidLoad() override;

  const std::shared_ptr<PhotoGridView>& grid() const { return grid_; }

 private:
  void thumbnailArrived(const std::string& path, const std::shared_ptr<UIImage>& thumbnail);
  void pick(const std::string& path);
  void picked(const std::string& path, const std::shared_ptr<UIImage>& photo);

  std::shared_ptr<PhotoGridView> grid_;
  // Tells this screen's threads that it has gone.
  std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
  bool picking_ = false;
};
