#include "physics/PhysicsShape.h"
#include <chipmunk/chipmunk.h>
#include "physics/PhysicsBody.h"

PhysicsShape::PhysicsShape(PhysicsBody& body, const std::vector<CGPoint>& vertices) : body_(body) {
  std::vector<cpVect> verts;
  for (const auto& v : vertices) verts.push_back(cpv(v.x, v.y));
  // No offset and no rounding of the corners.
  shape_ = cpPolyShapeNew(body.body_, static_cast<int>(verts.size()), verts.data(), cpTransformIdentity, 0);
  // The world's visit hands out this wrapper.
  cpShapeSetUserData(shape_, this);
}

PhysicsShape::~PhysicsShape() {
  if (cpSpace* space = cpShapeGetSpace(shape_)) cpSpaceRemoveShape(space, shape_);
  cpShapeFree(shape_);
}

void PhysicsShape::setFriction(float friction) { cpShapeSetFriction(shape_, friction); }
void PhysicsShape::setElasticity(float elasticity) { cpShapeSetElasticity(shape_, elasticity); }
void PhysicsShape::setCollisionType(int type) { cpShapeSetCollisionType(shape_, static_cast<cpCollisionType>(type)); }
