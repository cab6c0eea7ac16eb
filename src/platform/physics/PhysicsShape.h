// A convex polygon on a body, with friction, elasticity, a collision type and a link to what it
// stands for (user data, not owned). The body must outlive the shape.
#pragma once
#include <vector>
#include "graphics/Geometry.h"

struct cpShape;
class PhysicsBody;

class PhysicsShape {
 public:
  // `vertices` around the body's position, in either winding.
  PhysicsShape(PhysicsBody& body, const std::vector<CGPoint>& vertices);
  // Leaves its world first.
  ~PhysicsShape();
  PhysicsShape(const PhysicsShape&) = delete;
  PhysicsShape& operator=(const PhysicsShape&) = delete;

  PhysicsBody& body() const { return body_; }
  void setFriction(float friction);
  void setElasticity(float elasticity);
  void setCollisionType(int type);
  void* userData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

 private:
  friend class PhysicsSpace;

  PhysicsBody& body_;
  cpShape* shape_;
  void* userData_ = nullptr;
};
