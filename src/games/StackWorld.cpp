#include "games/StackWorld.h"
#include <cmath>
#include <vector>
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "graphics/UIImage.h"
#include "ui/UIImageView.h"

const std::array<const char*, 3> imagearray{"can1.png", "can2.png", "can3.png"};

namespace {

// How the objects of a kind look and behave. All have mass 1; the moment is the polygon's moment
// for a larger mass, so that they turn slowly.
struct KindTraits {
  const char* picture;  // none for cans: they pick from imagearray
  CGRect bounds;
  std::vector<CGPoint> vertices;
  float momentMass;
  float elasticity;
};

const KindTraits& traits(StackKind kind) {
  static const KindTraits can{nullptr, CGRectMake(0, 30, 30, 50), {{-15, -24}, {-1.5, 24}, {1.5, 24}, {15, -24}}, 2500, 0.32f};
  static const KindTraits glass{"shotglass.png", CGRectMake(0, -150, 26, 32), {{-8, -16}, {-1.5, 16}, {1.5, 16}, {8, -16}}, 2000, 0.3f};
  static const KindTraits lime{"lime.png", CGRectMake(0, -150, 31, 16), {{-15, -8}, {-10, 8}, {10, 8}, {15, -8}}, 1000, 0.3f};
  switch (kind) {
    case StackKind::Glass:
      return glass;
    case StackKind::Lime:
      return lime;
    case StackKind::Can:
      break;
  }
  return can;
}

constexpr float kBaseCanMomentMass = 4000;
constexpr int kStartHeight = 510;
const CGPoint kParked = CGPointMake(160, -2500);  // far above the screen until the sync moves it
const std::vector<CGPoint> kFloorVertices{{-3, -4}, {-0.8f, 4}, {0.8f, 4}, {3, -4}};

}  // namespace

StackWorld::Kind StackWorld::kind(StackKind which) {
  switch (which) {
    case StackKind::Glass:
      return {which, glassStack.data(), shotglass.data(), kGlasses, glassCounter, glassScore, prevGlassScore};
    case StackKind::Lime:
      return {which, limeStack.data(), lime.data(), kLimes, limeCounter, limeScore, prevLimeScore};
    case StackKind::Can:
      break;
  }
  return {which, canStack.data(), can.data(), kCans, canCounter, canScore, prevCanScore};
}

void StackWorld::setupChipmuck() {
  space = std::make_unique<PhysicsSpace>();
  space->setIterations(20);
  space->resizeHashes(40, 1000);
  space->setGravity(CGPointMake(0, -40));
  // Infinite mass: only the player's tilt moves it.
  floorBody = PhysicsBody::kinematic();
  floorShape = std::make_unique<PhysicsShape>(*floorBody, kFloorVertices);
  floorShape->setFriction(0.8f);
  floorShape->setCollisionType(0);
  floorShape->setUserData(floor.get());
  space->addShape(*floorShape);
}

void StackWorld::initialization() {
  initialPos = kStartHeight;
  counter = 0;
  canCounter = glassCounter = limeCounter = 0;
  stackCount = prevStackCount = 0;
  canScore = glassScore = limeScore = 0;
  prevCanScore = prevGlassScore = prevLimeScore = 0;
  isGameOver = false;
  canOnScreen = 0;
  chipmunkTime = 30;
}

void StackWorld::generateCan() { generate(StackKind::Can); }
void StackWorld::generateGlass() { generate(StackKind::Glass); }
void StackWorld::generateLime() { generate(StackKind::Lime); }

void StackWorld::generate(StackKind which) {
  const Kind k = kind(which);
  const KindTraits& t = traits(which);
  for (int i = 0; i < k.made; ++i) {
    const bool baseCan = which == StackKind::Can && i == 0;
    const char* picture = t.picture;
    if (which == StackKind::Can) {
      randno = static_cast<int>(arc4random() % 3);
      picture = imagearray[static_cast<std::size_t>(randno)];
    }
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(picture));
    view->setBounds(t.bounds);
    view->setCenter(kParked);
    verorEzBg->addSubview(view);
    k.views[i] = view;

    StackObject& object = k.stack[i];
    object.body = std::make_unique<PhysicsBody>(
        1, PhysicsBody::momentForPoly(baseCan ? kBaseCanMomentMass : t.momentMass, t.vertices));
    if (baseCan) {
      object.body->setPosition(CGPointMake(160, 60));
      floorBody->setPosition(CGPointMake(160, kFloorLine));
    }
    object.shape = std::make_unique<PhysicsShape>(*object.body, t.vertices);
    if (baseCan) {
      space->addBody(*object.body);
      space->addShape(*object.shape);
      canCounter = 1;
    }
    object.shape->setFriction(1.0f);
    object.shape->setElasticity(t.elasticity);
    object.shape->setUserData(view.get());
    object.shape->setCollisionType(i + 1);
  }
}

void StackWorld::createObject(StackKind which) {
  const Kind k = kind(which);
  initialPos += canOnScreen <= 5 ? 20 : 30;
  StackObject& object = k.stack[k.counter];
  object.body->setPosition(CGPointMake(static_cast<float>(initialPosX[arc4random() % 10]), static_cast<float>(initialPos)));
  space->addBody(*object.body);
  space->addShape(*object.shape);
  ++k.counter;
}

StackKind StackWorld::kindForSlot(int slot) {
  switch (slot) {
    case 6: case 14: case 21: case 29: case 36: case 44:
      return StackKind::Glass;
    case 13: case 28: case 43:
      return StackKind::Lime;
    default:
      return StackKind::Can;
  }
}

void StackWorld::tick() {
  space->step(1.0 / chipmunkTime);
  if (isGameOver) {
    fallThestack();
  } else {
    ++running;
    if (counter < kDrops) {
      if (running % kDropInterval == 0) {
        createObject(kindForSlot(counter));
        ++counter;
      }
      checkStacks();
    } else if (glassStack[5].body->position().y > kFloorLine) {
      // The last object dropped is still above the floor line.
      checkStacks();
    } else {
      fall();
    }
  }
  space->eachShape(updateShape);
}

void StackWorld::checkStacks() {
  checkCanStacked();
  checkGlassStacked();
  checkLimeStacked();
  // Fewer objects ride the stack than in the last tick: it falls.
  if (prevStackCount > stackCount) {
    fall();
  } else {
    prevStackCount = stackCount;
  }
  canScore = glassScore = limeScore = stackCount = 0;
}

void StackWorld::checkCanStacked() { check(StackKind::Can); }
void StackWorld::checkGlassStacked() { check(StackKind::Glass); }
void StackWorld::checkLimeStacked() { check(StackKind::Lime); }

// An object rides the stack when it moves sideways a little: one falling free moves not at all, one
// knocked off moves fast.
void StackWorld::check(StackKind which) {
  const Kind k = kind(which);
  for (int i = 0; i < k.counter; ++i) {
    StackObject& object = k.stack[i];
    const float vx = object.body->velocity().x;
    if (std::isnan(vx) || vx <= -5 || vx >= 5 || vx == 0) {
      if (!object.isPassed && object.body->position().y < kFloorLine) {
        object.isStacked = false;
        object.isPassed = true;
      }
      continue;
    }
    ++stackCount;
    ++k.score;
    object.isStacked = true;
    if (k.prevScore < k.score) {
      k.prevScore = k.score;
      bonus(which, i, object.body->position().y);
    }
  }
}

void StackWorld::stackMove(float x) {
  const CGPoint floorAt = floorBody->position();
  const float d = x - floorAt.x;
  floorBody->setPosition(CGPointMake(x, floorAt.y));
  for (StackKind which : kKinds) {
    const Kind k = kind(which);
    for (int i = 0; i < k.counter; ++i) {
      if (!k.stack[i].isStacked) continue;
      PhysicsBody& body = *k.stack[i].body;
      CGPoint p = body.position();
      p.x += d;
      body.setPosition(p);
    }
  }
}

void StackWorld::removeObjects() {
  for (StackKind which : kKinds) {
    const Kind k = kind(which);
    for (int i = 0; i < k.made; ++i) {
      StackObject& object = k.stack[i];
      if (object.shape) space->removeShape(*object.shape);
      if (object.body) space->removeBody(*object.body);
      object.isStacked = object.isPassed = false;
      if (k.views[i]) k.views[i]->removeFromSuperview();
      k.views[i] = nullptr;
      object.shape.reset();
      object.body.reset();
    }
  }
}

void updateShape(PhysicsShape& shape) {
  auto* view = static_cast<UIView*>(shape.userData());
  if (!view) {
    NSLog("Unexpected shape please debug here...");
    return;
  }
  const CGPoint p = shape.body().position();
  view->setCenter(CGPointMake(p.x, 480 - p.y));
}
