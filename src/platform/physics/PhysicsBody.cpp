#include "physics/PhysicsBody.h"
#include <chipmunk/chipmunk.h>
#include <cmath>

namespace {
cpVect toVect(CGPoint p) { return cpv(p.x, p.y); }
CGPoint toPoint(cpVect v) { return CGPointMake(static_cast<CGFloat>(v.x), static_cast<CGFloat>(v.y)); }
bool isFinite(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void removeShape(cpBody*, cpShape* shape, void* space) { cpSpaceRemoveShape(static_cast<cpSpace*>(space), shape); }
}  // namespace

PhysicsBody::PhysicsBody(float mass, float moment) : PhysicsBody(cpBodyNew(mass, moment)) {}

// The world's own lists hand out this wrapper.
PhysicsBody::PhysicsBody(cpBody* body) : body_(body) { cpBodySetUserData(body_, this); }

// Chipmunk 7 refuses a body of infinite mass; a kinematic body has the same meaning.
std::unique_ptr<PhysicsBody> PhysicsBody::kinematic() {
  return std::unique_ptr<PhysicsBody>(new PhysicsBody(cpBodyNewKinematic()));
}

PhysicsBody::~PhysicsBody() {
  leaveWorld();
  cpBodyFree(body_);
}

void PhysicsBody::leaveWorld() {
  cpSpace* space = cpBodyGetSpace(body_);
  if (!space) return;
  // The body's shape list holds exactly its shapes that are in the world.
  cpBodyEachShape(body_, removeShape, space);
  cpSpaceRemoveBody(space, body_);
}

float PhysicsBody::momentForPoly(float mass, const std::vector<CGPoint>& vertices) {
  std::vector<cpVect> verts;
  for (const auto& v : vertices) verts.push_back(toVect(v));
  return static_cast<float>(cpMomentForPoly(mass, static_cast<int>(verts.size()), verts.data(), cpvzero, 0));
}

CGPoint PhysicsBody::position() const { return toPoint(cpBodyGetPosition(body_)); }
CGPoint PhysicsBody::velocity() const { return toPoint(cpBodyGetVelocity(body_)); }

// The library's debug build aborts on a non-finite position or velocity: such a write is ignored.
void PhysicsBody::setPosition(CGPoint position) {
  if (isFinite(position)) cpBodySetPosition(body_, toVect(position));
}
void PhysicsBody::setVelocity(CGPoint velocity) {
  if (isFinite(velocity)) cpBodySetVelocity(body_, toVect(velocity));
}
