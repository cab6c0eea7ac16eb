// A rigid body of the physics world, in points with y up. A dynamic body has a mass and a moment of
// inertia and the world moves it; a kinematic body has infinite mass: the world never moves it, only
// its owner does, by setting its position.
#pragma once
#include <memory>
#include <vector>
#include "graphics/Geometry.h"

struct cpBody;

class PhysicsBody {
 public:
  PhysicsBody(float mass, float moment);
  static std::unique_ptr<PhysicsBody> kinematic();
  // Leaves its world first, with its shapes.
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  // The moment of inertia of a polygon of `mass` around the body's position (either winding).
  static float momentForPoly(float mass, const std::vector<CGPoint>& vertices);

  CGPoint position() const;
  void setPosition(CGPoint position);
  CGPoint velocity() const;
  void setVelocity(CGPoint velocity);

 private:
  friend class PhysicsShape;
  friend class PhysicsSpace;
  explicit PhysicsBody(cpBody* body);
  // Out of its world, if it is in one, with its shapes.
  void leaveWorld();

  cpBody* body_;
};
