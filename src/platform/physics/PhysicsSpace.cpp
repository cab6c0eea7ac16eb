#include "physics/PhysicsSpace.h"
#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <mutex>
#include <vector>
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"

namespace {
// Debian's library is a debug build that prints two lines to standard output when the process makes
// its first space. They are not the application's: that first space is made with stdout on /dev/null.
cpSpace* newSpace() {
  static std::once_flag first;
  cpSpace* space = nullptr;
  std::call_once(first, [&] {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    space = cpSpaceNew();
    std::fflush(stdout);
    if (saved >= 0 && null >= 0) dup2(saved, STDOUT_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
  });
  return space ? space : cpSpaceNew();
}

void collectBody(cpBody* body, void* list) {
  static_cast<std::vector<PhysicsBody*>*>(list)->push_back(static_cast<PhysicsBody*>(cpBodyGetUserData(body)));
}
}  // namespace

PhysicsSpace::PhysicsSpace() : space_(newSpace()) {}

PhysicsSpace::~PhysicsSpace() {
  // Every shape in the world has its body there too.
  std::vector<PhysicsBody*> bodies;
  cpSpaceEachBody(space_, collectBody, &bodies);
  for (auto* body : bodies) body->leaveWorld();
  cpSpaceFree(space_);
}

void PhysicsSpace::setIterations(int iterations) { cpSpaceSetIterations(space_, iterations); }
void PhysicsSpace::setGravity(CGPoint gravity) { cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y)); }
void PhysicsSpace::resizeHashes(float cellSize, int cells) { cpSpaceUseSpatialHash(space_, cellSize, cells); }
void PhysicsSpace::step(double dt) { cpSpaceStep(space_, dt); }

bool PhysicsSpace::contains(const PhysicsBody& body) const { return cpSpaceContainsBody(space_, body.body_); }
bool PhysicsSpace::contains(const PhysicsShape& shape) const { return cpSpaceContainsShape(space_, shape.shape_); }

void PhysicsSpace::addBody(PhysicsBody& body) {
  if (cpBodyGetSpace(body.body_) == nullptr) cpSpaceAddBody(space_, body.body_);
}

void PhysicsSpace::addShape(PhysicsShape& shape) {
  if (cpShapeGetSpace(shape.shape_) != nullptr) return;
  if (!contains(shape.body())) {
    // A body can be in one world only: a shape whose body is elsewhere stays out.
    if (cpBodyGetSpace(shape.body().body_) != nullptr) return;
    cpSpaceAddBody(space_, shape.body().body_);
  }
  cpSpaceAddShape(space_, shape.shape_);
}

void PhysicsSpace::removeBody(PhysicsBody& body) {
  if (contains(body)) body.leaveWorld();
}

void PhysicsSpace::removeShape(PhysicsShape& shape) {
  if (contains(shape)) cpSpaceRemoveShape(space_, shape.shape_);
}

void PhysicsSpace::eachShape(const std::function<void(PhysicsShape&)>& visit) {
  cpSpaceEachShape(
      space_,
      [](cpShape* shape, void* data) {
        (*static_cast<const std::function<void(PhysicsShape&)>*>(data))(*static_cast<PhysicsShape*>(cpShapeGetUserData(shape)));
      },
      const_cast<std::function<void(PhysicsShape&)>*>(&visit));
}
