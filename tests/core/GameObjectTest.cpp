#include <gtest/gtest.h>

#include "Probe.h"

using namespace sw;
using namespace sw::test;

namespace {

class Part : public Behaviour {
  SW_TYPE(Part)
};
SW_REGISTER(Part, Behaviour) {}
class Wheel : public Part {
  SW_TYPE(Wheel)
};
SW_REGISTER(Wheel, Part) {}
class Horn : public Behaviour {
  SW_TYPE(Horn)
};
SW_REGISTER(Horn, Behaviour) {}

// Lookups remember their last answer; behaviours that join later must still be seen.
TEST(GameObjectTest, LookupsSeeBehavioursThatJoinLaterAndKeepTheFirstMatch) {
  World w(nullptr);
  GameObject& car = w.createObject("Car");
  GameObject& seat = w.createObject("Seat", &car.transform());
  car.addComponent<Probe>();
  EXPECT_EQ(car.getComponent<Part>(), nullptr);
  EXPECT_EQ(car.getComponent<Part>(), nullptr);
  Wheel& wheel = car.addComponent<Wheel>();
  EXPECT_EQ(car.getComponent<Part>(), &wheel);  // by its base kind
  Part& part = car.addComponent<Part>();
  EXPECT_EQ(car.getComponent<Part>(), &wheel);  // the first match stays first
  EXPECT_EQ(car.getComponent<Wheel>(), &wheel);
  EXPECT_EQ(car.getComponent<Part>(), &wheel);

  // Past the first few behaviours.
  for (int i = 0; i < 6; ++i) car.addComponent<Probe>();
  EXPECT_EQ(car.getComponent<Horn>(), nullptr);
  Horn& horn = car.addComponent<Horn>();
  EXPECT_EQ(car.getComponent<Horn>(), &horn);
  std::vector<Part*> parts;
  car.getComponents(parts);
  EXPECT_EQ(parts, (std::vector<Part*>{&wheel, &part}));

  // Up the hierarchy: found on the parent until the child gets one of its own.
  EXPECT_EQ(seat.getComponentInParent<Horn>(), &horn);
  EXPECT_EQ(seat.getComponentInParent<Horn>(), &horn);
  Horn& own = seat.addComponent<Horn>();
  EXPECT_EQ(seat.getComponentInParent<Horn>(), &own);
}

}  // namespace
