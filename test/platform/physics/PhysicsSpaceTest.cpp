#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsSpace.h"

namespace {
const std::vector<CGPoint> kBox{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
const std::vector<CGPoint> kSlab{{-50, -5}, {-50, 5}, {50, 5}, {50, -5}};

class PhysicsSpaceTest : public ::testing::Test {
 protected:
  PhysicsSpaceTest() {
    space.setIterations(20);
    space.resizeHashes(40, 1000);
    space.setGravity(CGPointMake(0, -40));
  }
  std::unique_ptr<PhysicsBody> box(CGPoint at) {
    auto body = std::make_unique<PhysicsBody>(1, PhysicsBody::momentForPoly(1, kBox));
    body->setPosition(at);
    return body;
  }
  int shapesInWorld() {
    int count = 0;
    space.eachShape([&](PhysicsShape&) { ++count; });
    return count;
  }

  PhysicsSpace space;
};
}  // namespace

TEST_F(PhysicsSpaceTest, ABoxComesToRestOnAKinematicFloorThatStaysWhereItIsPut) {
  auto floor = PhysicsBody::kinematic();
  floor->setPosition(CGPointMake(0, 0));
  PhysicsShape floorShape(*floor, kSlab);
  floorShape.setFriction(1);
  space.addShape(floorShape);  // brings its body along
  EXPECT_TRUE(space.contains(*floor));

  auto falling = box(CGPointMake(0, 100));
  PhysicsShape boxShape(*falling, kBox);
  boxShape.setFriction(1);
  boxShape.setElasticity(0.3f);
  space.addBody(*falling);
  space.addShape(boxShape);
  for (int i = 0; i < 600; ++i) space.step(1.0 / 30);
  EXPECT_NEAR(falling->position().y, 15, 0.5);  // on the slab's top face
  EXPECT_NEAR(falling->velocity().y, 0, 0.1);
  EXPECT_EQ(floor->position(), CGPointMake(0, 0));

  // Moved by position only: the world does not push it back.
  floor->setPosition(CGPointMake(20, 0));
  space.step(1.0 / 30);
  EXPECT_EQ(floor->position(), CGPointMake(20, 0));
  EXPECT_EQ(floor->velocity(), CGPointMake(0, 0));
}

TEST_F(PhysicsSpaceTest, AddingTwiceAndRemovingWhatIsNotThereDoNothing) {
  auto body = box(CGPointMake(0, 0));
  PhysicsShape shape(*body, kBox);
  space.removeShape(shape);
  space.removeBody(*body);
  space.addBody(*body);
  space.addBody(*body);
  space.addShape(shape);
  space.addShape(shape);
  EXPECT_EQ(shapesInWorld(), 1);

  // A body leaves with its shapes; removing again changes nothing.
  space.removeBody(*body);
  EXPECT_FALSE(space.contains(*body));
  EXPECT_FALSE(space.contains(shape));
  space.removeShape(shape);
  space.removeBody(*body);
  space.step(1.0 / 30);
  EXPECT_EQ(shapesInWorld(), 0);
}

TEST_F(PhysicsSpaceTest, TheVisitReachesEveryShapeOnceWithItsBodyAndUserData) {
  auto floor = PhysicsBody::kinematic();
  PhysicsShape floorShape(*floor, kSlab);
  auto a = box(CGPointMake(0, 50)), b = box(CGPointMake(300, 50));
  PhysicsShape shapeA(*a, kBox), shapeB(*b, kBox);
  int tags[3] = {0, 1, 2};
  floorShape.setUserData(&tags[0]);
  shapeA.setUserData(&tags[1]);
  shapeB.setUserData(&tags[2]);
  for (auto* shape : {&floorShape, &shapeA, &shapeB}) space.addShape(*shape);

  std::vector<int> seen;
  space.eachShape([&](PhysicsShape& shape) {
    seen.push_back(*static_cast<int*>(shape.userData()));
    if (&shape == &shapeB) {
      EXPECT_EQ(&shape.body(), b.get());
    }
  });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(PhysicsSpaceTest, BodiesAndShapesLeaveTheWorldWhenTheyGo) {
  auto keep = box(CGPointMake(0, 0));
  PhysicsShape kept(*keep, kBox);
  space.addShape(kept);
  {
    auto body = box(CGPointMake(5, 0));
    PhysicsShape shape(*body, kBox);
    space.addShape(shape);
    EXPECT_EQ(shapesInWorld(), 2);
  }
  EXPECT_EQ(shapesInWorld(), 1);
  space.step(1.0 / 30);  // nothing left behind that points at freed memory

  // A world that goes first leaves its bodies and shapes to their owners, out of any world.
  auto world = std::make_unique<PhysicsSpace>();
  auto body = box(CGPointMake(0, 0));
  PhysicsShape shape(*body, kBox);
  world->addShape(shape);
  world.reset();
  space.addShape(shape);
  EXPECT_TRUE(space.contains(*body));
}

TEST_F(PhysicsSpaceTest, StepsAreFixedAndNonFiniteWritesAreIgnored) {
  auto body = box(CGPointMake(0, 100));
  PhysicsShape shape(*body, kBox);
  space.addShape(shape);
  space.step(1.0 / 30);
  EXPECT_NEAR(body->velocity().y, -40.0 / 30, 1e-5);
  space.step(1.0 / 20);
  EXPECT_NEAR(body->velocity().y, -40.0 / 30 - 40.0 / 20, 1e-5);

  body->setPosition(CGPointMake(NAN, 3));
  body->setVelocity(CGPointMake(INFINITY, 0));
  EXPECT_TRUE(std::isfinite(body->position().x));
  EXPECT_TRUE(std::isfinite(body->velocity().x));
  body->setVelocity(CGPointMake(2, 0));
  EXPECT_EQ(body->velocity(), CGPointMake(2, 0));
}

TEST(PhysicsBody, PolygonMomentIsPositiveInEitherWinding) {
  const std::vector<CGPoint> clockwise{{-15, -24}, {-1.5f, 24}, {1.5f, 24}, {15, -24}};
  const std::vector<CGPoint> counter(clockwise.rbegin(), clockwise.rend());
  const float moment = PhysicsBody::momentForPoly(2500, clockwise);
  EXPECT_GT(moment, 0);
  EXPECT_FLOAT_EQ(moment, PhysicsBody::momentForPoly(2500, counter));
  EXPECT_FLOAT_EQ(PhysicsBody::momentForPoly(5000, clockwise), 2 * moment);
}

// The library's debug banner at the process's first world must not reach standard output. Run in a
// fresh process, so that this is the first world.
TEST(PhysicsSpaceDeathTest, TheFirstWorldOfTheProcessPrintsNothingOnStandardOutput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        char path[] = "/tmp/kvorra-stdout-XXXXXX";
        const int fd = mkstemp(path);
        std::fflush(stdout);
        dup2(fd, STDOUT_FILENO);
        {
          PhysicsSpace first;
          PhysicsSpace second;
        }
        std::printf("after\n");
        std::fflush(stdout);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(path);
        std::fprintf(stderr, "%s", text.c_str());
        std::_Exit(text == "after\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
