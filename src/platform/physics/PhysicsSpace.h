// The physics world (Chipmunk 7), with the meanings of the older interface the game was written for:
// both shape hashes sized by one call, fixed steps, a visit of every shape, and adding what is already
// in the world or removing what is not doing nothing (the library's debug build would abort).
// The first world of the process keeps the library's debug banner off standard output.
#pragma once
#include <functional>
#include "graphics/Geometry.h"

struct cpSpace;
class PhysicsBody;
class PhysicsShape;

class PhysicsSpace {
 public:
  PhysicsSpace();
  // Takes every body and shape out first; they stay their owners'.
  ~PhysicsSpace();
  PhysicsSpace(const PhysicsSpace&) = delete;
  PhysicsSpace& operator=(const PhysicsSpace&) = delete;

  // Solver iterations per step. The library has no separate elastic iterations: elasticity is
  // solved within these.
  void setIterations(int iterations);
  void setGravity(CGPoint gravity);
  // The static and the active shape hash: cells of `cellSize` points, about `cells` cells.
  void resizeHashes(float cellSize, int cells);
  void step(double dt);

  void addBody(PhysicsBody& body);
  // A shape's body must be in the world before its shape: a body that is not joins first.
  void addShape(PhysicsShape& shape);
  // The library keeps no shape of a body that is not in the world: its shapes leave with it.
  void removeBody(PhysicsBody& body);
  void removeShape(PhysicsShape& shape);
  bool contains(const PhysicsBody& body) const;
  bool contains(const PhysicsShape& shape) const;

  // Every shape in the world, once each.
  void eachShape(const std::function<void(PhysicsShape&)>& visit);

 private:
  cpSpace* space_;
};
