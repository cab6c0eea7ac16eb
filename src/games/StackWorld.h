// The stacking game's physics world and the objects of a turn: the floor the player slides, the base
// can standing on it, the cans, shot glasses and limes dropped onto it one every 60 ticks, the
// per-tick count of the objects that ride the stack, the fall test, and the pictures that follow
// their bodies. The game's screen derives from it and answers a new count record of a kind (the
// bonus), the fall and the ticks of a falling stack.
#pragma once
#include <array>
#include <memory>
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsSpace.h"

class UIImageView;

enum class StackKind { Can, Glass, Lime };

// The three can pictures; each can takes one at random.
extern const std::array<const char*, 3> imagearray;

// One object of a turn.
struct StackObject {
  std::unique_ptr<PhysicsBody> body;
  std::unique_ptr<PhysicsShape> shape;  // declared after the body, so it goes first
  bool isStacked = false;               // counted, and not since found below the floor line
  bool isPassed = false;                // found below the floor line while not counted
};

class StackWorld {
 public:
  static constexpr int kCans = 37, kGlasses = 8, kLimes = 5;
  static constexpr int kDrops = 45;         // per turn: 36 cans, 6 shot glasses, 3 limes
  static constexpr int kDropInterval = 60;  // ticks
  static constexpr float kFloorLine = 40;   // world y of the floor; below it an object is missed

  virtual ~StackWorld() = default;

  // The world and the floor, once (the floor's picture `floor` must exist).
  void setupChipmuck();
  // The values of a new turn.
  void initialization();
  // The turn's objects with their pictures in `verorEzBg`; the base can goes into the world.
  void generateCan();
  void generateGlass();
  void generateLime();
  // Drops the kind's next object, from rest, a little higher than the last.
  void createObject(StackKind which);
  // One world step, the drop due, the stack checks and the fall test, then the pictures follow.
  void tick();
  void checkCanStacked();
  void checkGlassStacked();
  void checkLimeStacked();
  // Moves the floor to `x` and every counted object with it, by rewriting positions.
  void stackMove(float x);
  // Takes every object of the turn out of the world and frees it with its picture.
  void removeObjects();
  // What drop slot 0..44 of a turn drops.
  static StackKind kindForSlot(int slot);

  // The state of play, shared with the screen.
  std::shared_ptr<UIImageView> verorEzBg;  // parent of the floor's and the objects' pictures
  std::shared_ptr<UIImageView> floor;
  std::unique_ptr<PhysicsSpace> space;     // first: the bodies and shapes below leave it before it goes
  std::unique_ptr<PhysicsBody> floorBody;
  std::unique_ptr<PhysicsShape> floorShape;
  std::array<StackObject, kCans> canStack;
  std::array<StackObject, kGlasses> glassStack;
  std::array<StackObject, kLimes> limeStack;
  std::array<std::shared_ptr<UIImageView>, kCans> can;
  std::array<std::shared_ptr<UIImageView>, kGlasses> shotglass;
  std::array<std::shared_ptr<UIImageView>, kLimes> lime;
  std::array<int, 10> initialPosX{160, 100, 140, 200, 260, 80, 220, 150, 240, 120};
  int running = 0;     // ticks outside a fall, never reset
  int counter = 0;     // next drop slot; kDrops when all are dropped
  int randno = 0;      // picture of the can being made
  int initialPos = 0;  // height of the last drop
  int stackCount = 0, prevStackCount = 0;
  int canCounter = 0, glassCounter = 0, limeCounter = 0;  // in the world; index of the next to drop
  int canScore = 0, glassScore = 0, limeScore = 0;        // counted in this tick
  int prevCanScore = 0, prevGlassScore = 0, prevLimeScore = 0;  // the turn's highest counts
  float chipmunkTime = 30;  // steps of 1 / chipmunkTime seconds
  bool isGameOver = false;
  int canOnScreen = 0;      // bonuses of the turn

 protected:
  static constexpr std::array<StackKind, 3> kKinds{StackKind::Can, StackKind::Glass, StackKind::Lime};
  // The records, pictures and counts of one kind.
  struct Kind {
    StackKind kind;
    StackObject* stack;
    std::shared_ptr<UIImageView>* views;
    int made;
    int& counter;
    int& score;
    int& prevScore;
  };
  Kind kind(StackKind which);

  // A kind's count rose above its record in this tick, at object `index` lying at world height `y`.
  virtual void bonus(StackKind kind, int index, float y) = 0;
  virtual void fall() = 0;
  // A tick while `isGameOver` is set, after the step.
  virtual void fallThestack() = 0;

 private:
  void generate(StackKind which);
  void check(StackKind which);
  void checkStacks();
};

// The view sync of one shape: its picture (the user data) moves to its body.
void updateShape(PhysicsShape& shape);
