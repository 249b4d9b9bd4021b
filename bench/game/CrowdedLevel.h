#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sw {

class Content;
class World;
class GameObject;
class FloatVariable;

// Level1 as a crowded stage, grown for its crowd: every place on the ground, every stretched size
// (walls, outskirts), the navigation surface and the camera's distance grow by sqrt(enemies /
// 300), so that any crowd stands as densely as 300 do in Level1. For every 300 enemies there are
// 40 towers (every tower kind in content in turn) and 200 hero bullets in flight, fired across the
// arena from its south edge, living long enough to cross as far as in Level1.
//
// Either the crowd stays (nobody dies), or it is the real game: enemies of every kind in content
// die to towers and bullets, drop their reward and go back to the pool, and the crowd is topped up
// each frame at the level's spawn points, as one wave that never ends.
class CrowdedLevel {
 public:
  enum class Crowd { Stays, Real };
  static constexpr int kBaseEnemies = 300, kBaseTowers = 40, kBaseBullets = 200;
  static constexpr float kFrame = 1.0f / 60;

  CrowdedLevel(int enemies, Crowd crowd, uint64_t seed = 3);
  ~CrowdedLevel();

  // One frame: the crowd topped up (real game), bullets kept in flight, then the world's step.
  void step();

  World& world() { return *world_; }
  float scale() const { return scale_; }
  int towers() const { return towers_; }
  int bulletsInFlight() const { return bulletTarget_; }
  // The enemy kinds found in content (templates carrying enemy health), in file order.
  const std::vector<std::string>& enemyKinds() const { return enemyKinds_; }
  // The level's own count of enemies alive.
  int enemiesAlive() const;
  long spawned() const { return spawned_; }
  // Floating numbers showing now (those under a cap).
  int floatingNumbers() const;

 private:
  void spawn(const std::string& kind, float x, float y, float z);
  void topUp();
  void keepBulletsFlying();

  std::unique_ptr<Content> content_;
  std::unique_ptr<World> world_;
  Crowd crowd_;
  int enemyTarget_;
  int bulletTarget_;
  int towers_ = 0;
  float scale_;
  float half_;  // half the width of the ground the crowd starts on
  std::vector<std::string> enemyKinds_;
  size_t nextKind_ = 0;
  long spawned_ = 0;
  FloatVariable* activeEnemies_ = nullptr;
  std::vector<GameObject*> bullets_;  // every bullet the pool has handed out
  std::set<GameObject*> knownBullets_;
  std::vector<GameObject*> spawnPoints_;
};

}  // namespace sw
