#pragma once
#include <limits>

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBody.h"

namespace sw {

template <class C>
class TypeBuilder;
class Navigation;

// Walks its object over the scene's walkable ground to a destination, round obstacles and other
// agents, turning to face where it goes. Moved by the world's Navigation each frame, in game
// time; agents move in the order they were enabled.
class NavAgent : public PhysicsBody {
  SW_TYPE(NavAgent)

 public:
  static void describe(TypeBuilder<NavAgent>& t);
  NavAgent() = default;
  ~NavAgent() override;

  // The route is planned in the next navigation update.
  void setDestination(Vec3 d);
  Vec3 destination() const { return destination_; }
  bool isStopped() const { return stopped_; }
  void setStopped(bool s);
  Vec3 velocity() const;
  // Takes effect at once; a zero velocity halts the agent where it stands.
  void setVelocity(Vec3 v);
  // Forgets the destination and the route.
  void resetPath();
  // Left to walk along the route; infinite while a route is pending or impossible, 0 without a
  // destination.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;

  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  float acceleration() const { return acceleration_; }
  void setAcceleration(float a) { acceleration_ = a; }
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float a) { angularSpeed_ = a; }
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float d) { stoppingDistance_ = d; }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Navigation;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;  // degrees per second
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;

  Vec3 destination_;
  bool hasDestination_ = false;
  bool stopped_ = false;
  Vec3 pendingVelocity_;
  bool velocitySet_ = false;
  // Crowd slot while enabled, and where the navigation last put the object.
  Navigation* nav_ = nullptr;
  int id_ = -1;
  Vec3 placed_;
  bool placedValid_ = false;
};

}  // namespace sw
