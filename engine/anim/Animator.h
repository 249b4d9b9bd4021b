#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorPlayhead.h"
#include "engine/math/Quat.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class AnimatedTint;
class Animation;

// Plays a controller's states on its object. The Animation subsystem advances it every frame by
// the scaled frame time. Tracks are applied relative to the rest pose: position and rotation as
// offsets on top of whatever else moves the object, scale as a factor of the scale the object had
// when the state began scaling it (or was last given by someone else). Properties the current
// state does not animate are left alone. Disabling puts the object back at rest; enabling starts
// over from the default state, keeping the parameters.
class Animator : public Behaviour {
  SW_TYPE(Animator)
 public:
  AnimationController* controller = nullptr;
  float speed = 1;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Restarts the named state from its beginning (warns about unknown names).
  void play(std::string_view stateName);
  // Swaps the controller at run time; the new one starts in its default state.
  void setController(AnimationController* c);

  // Empty without a controller.
  const std::string& stateName() const;
  float stateTime() const { return head().time; }
  // A non-looping state that has reached its end (and holds its last frame).
  bool stateFinished() const;

  // One step of the state machine: transitions, then time, then the pose.
  void advance(float dt);

  // Named operations for level data: Play, SetTrue and SetFalse take a name.
  void Play(const std::string& s) { play(s); }
  void SetTrue(const std::string& p) { setBool(p, true); }
  void SetFalse(const std::string& p) { setBool(p, false); }
  void SetController(AnimationController* c) { setController(c); }

  ~Animator() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Animation;
  // The playhead lives in the Animation subsystem while the animator is live, here otherwise.
  AnimatorPlayhead& head();
  const AnimatorPlayhead& head() const;
  void sync(AnimatorPlayhead& h);
  static void enter(AnimatorPlayhead& h, int state);
  bool holds(const AnimatorPlayhead& h, const AnimationTransition& t) const;
  // The frame step, with the playhead and the transform the Animation subsystem keeps at hand.
  void step(float dt, AnimatorPlayhead& h, Transform& t);
  void pose(AnimatorPlayhead& h, const AnimationState& s, Transform& t);
  void scaleBy(AnimatorPlayhead& h, Vec3 factor, Transform& t);
  void restoreRest();

  AnimatorPlayhead own_;
  Animation* system_ = nullptr;                       // while registered
  int slot_ = -1;                                     // place in its list
  std::vector<std::pair<std::string, bool>> params_;  // in the order first set
  Vec3 lastEuler_;                                    // the rotation track's value that made lastTurn_
  Quat lastTurn_;
  Vec3 restScale_ = Vec3::one();
  Vec3 lastScale_ = Vec3::one();
};

}  // namespace sw
