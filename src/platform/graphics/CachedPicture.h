// Content drawn ahead at the device transform it is shown with, then painted again with one copy at
// whole device pixels while neither the content nor that transform changes (a view's picture).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "graphics/Canvas.h"

typedef struct _cairo_surface cairo_surface_t;

class CachedPicture {
 public:
  // Draws the content, faded by the alpha given to it, through the canvas it is given.
  using Content = std::function<void(Canvas& canvas, float alpha)>;

  CachedPicture() = default;
  CachedPicture(const CachedPicture&) = delete;
  CachedPicture& operator=(const CachedPicture&) = delete;

  // Shows `content`, which draws nothing outside `extent` (in the canvas's current coordinates), at
  // `alpha`. `bounds` and `generation` stand for what the content depends on. When they, the extent and
  // the canvas's transform are what they were the last frame, the kept picture is painted (made first
  // if needed); otherwise the content is drawn directly, so that moving or changing content costs no
  // more than before and fractional positions keep their own antialiasing.
  void draw(Canvas& canvas, const CGRect& bounds, const CGRect& extent, std::uint64_t generation, float alpha,
            const Content& content);

 private:
  struct Key {
    double xx, yx, xy, yy, x0, y0;  // user to device
    CGRect bounds, extent;
    std::uint64_t generation;
    int targetWidth, targetHeight;
    bool operator==(const Key&) const = default;
    // The same place and size, whatever the content.
    bool samePlace(const Key& other) const;
  };
  // The device pixels the picture covers.
  struct Box {
    int x, y, width, height;
  };
  struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const;
  };
  using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
  // The content as it was drawn once, for one key.
  struct Picture {
    Key key;
    Box box;          // within the target
    Surface surface;  // null when nothing of the content shows
    Box opaque;  // opaque pixels, relative to box: copied, not blended
  };

  // A picture this small is drawn once for each new content in place, and a few earlier ones are kept:
  // such content often comes back (a score going up and down).
  static constexpr int kSmallPixels = 1 << 15;
  static constexpr std::size_t kEarlierKept = 4;

  // The picture of `key`'s content, from the earlier ones; false when there is none.
  bool takeEarlier(const Key& key);
  void make(const Key& key, const Box& box, const Content& content);
  // Keeps only the pixels that show: a text's picture is mostly clear.
  static void crop(Picture& picture);
  // The rectangle of opaque pixels around the picture's middle (within its box): the run of them across
  // the middle row, as far up and down as it stays opaque; empty when the middle is not.
  static Box opaquePart(const Picture& picture);

  std::optional<Key> seen_;        // what the last frame showed
  std::optional<Picture> shown_;   // the kept picture
  std::vector<Picture> earlier_;   // small pictures of earlier content in the same place, newest first
  int shownSinceMade_ = 0;         // the frames that showed the kept picture
};
