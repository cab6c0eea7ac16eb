// Points, sizes, rectangles and affine transforms in the phone's points (y grows downwards).
#pragma once
#include <algorithm>
#include <cmath>

using CGFloat = float;

struct CGPoint {
  CGFloat x = 0, y = 0;
  bool operator==(const CGPoint&) const = default;
};

struct CGSize {
  CGFloat width = 0, height = 0;
  bool operator==(const CGSize&) const = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect&) const = default;

  CGFloat minX() const { return origin.x; }
  CGFloat minY() const { return origin.y; }
  CGFloat maxX() const { return origin.x + size.width; }
  CGFloat maxY() const { return origin.y + size.height; }
  CGFloat midX() const { return origin.x + size.width / 2; }
  CGFloat midY() const { return origin.y + size.height / 2; }
  bool contains(CGPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool contains(const CGRect& r) const {
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
  }
  bool intersects(const CGRect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) { return r.contains(p); }
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) { return a.intersects(b); }
// The rectangle shrunk by dx on the left and right and dy at the top and bottom (grown when negative).
inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
  return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}
// The smallest rectangle holding both.
inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
  const CGFloat x = std::min(a.minX(), b.minX()), y = std::min(a.minY(), b.minY());
  return {{x, y}, {std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y}};
}
// The part both hold; empty (no width or height) when they do not meet.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
  const CGFloat x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
  return {{x, y}, {std::max<CGFloat>(0, std::min(a.maxX(), b.maxX()) - x), std::max<CGFloat>(0, std::min(a.maxY(), b.maxY()) - y)}};
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty, as on the phone.
struct CGAffineTransform {
  CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
  bool isIdentity() const { return *this == CGAffineTransform{}; }
};

inline const CGAffineTransform CGAffineTransformIdentity{};

// t1 then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c,   t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,   t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
  const CGFloat c = std::cos(angle), s = std::sin(angle);
  return {c, s, -s, c, 0, 0};
}
// The new transform applies `t` after first translating/rotating/scaling, as the phone composes them.
inline CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty) {
  return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
inline CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat angle) {
  return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy) {
  return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
inline CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) {
  const CGFloat det = t.a * t.d - t.b * t.c;
  if (det == 0) return t;
  return {t.d / det, -t.b / det, -t.c / det, t.a / det,
          (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
  return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
// The smallest rectangle holding the rectangle's four corners under `t`.
inline CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) {
  const CGPoint corners[] = {CGPointApplyAffineTransform({r.minX(), r.minY()}, t),
                             CGPointApplyAffineTransform({r.maxX(), r.minY()}, t),
                             CGPointApplyAffineTransform({r.minX(), r.maxY()}, t),
                             CGPointApplyAffineTransform({r.maxX(), r.maxY()}, t)};
  CGRect box{corners[0], {}};
  for (const CGPoint& corner : corners) box = CGRectUnion(box, {corner, {}});
  return box;
}
