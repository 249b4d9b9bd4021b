#include "bench/game/CrowdedLevel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/level/ObjectPooler.h"
#include "game/player/PlayerExpManager.h"
#include "game/presentation/FloatingTextQueue.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/TowerHealth.h"
#include "game/towers/TowersDefault.h"

namespace sw {

namespace {

using json = nlohmann::json;
using Files = std::map<std::string, std::string>;

const char* kScene = "Level1";

Files readContent(const std::string& dir) {
  namespace fs = std::filesystem;
  Files files;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files[fs::relative(e.path(), dir).generic_string()] = text.str();
  }
  return files;
}

// The templates whose root carries a behaviour of `kind`, in file order.
std::vector<std::string> templatesWith(const Files& files, const TypeInfo& kind) {
  std::vector<std::string> out;
  for (auto& [path, text] : files) {
    if (path.rfind("templates/", 0) != 0) continue;
    json t = json::parse(text);
    for (auto& c : t.value("components", json::array())) {
      const TypeInfo* type = TypeRegistry::find(c.value("type", ""));
      if (type && type->isA(kind)) {
        out.push_back(t["name"].get<std::string>());
        break;
      }
    }
  }
  return out;
}

void scaleGround(json& v, float s) {
  v[0] = v[0].get<float>() * s;
  v[v.size() - 1] = v[v.size() - 1].get<float>() * s;
}

// Places on the ground and stretched sizes grow by s; templates keep their own sizes.
void grow(json& object, float s) {
  bool camera = false;
  if (object.contains("components"))
    for (auto& c : object["components"]) {
      const std::string type = c.value("type", "");
      camera |= type == "Camera";
      if (type == "NavSurface")
        for (const char* k : {"min", "max"})
          if (c.contains(k)) scaleGround(c[k], s);
    }
  if (object.contains("position")) {
    auto& p = object["position"];
    if (camera) p[1] = p[1].get<float>() * s;  // backs off along its view
    scaleGround(p, s);
  }
  if (object.contains("scale")) scaleGround(object["scale"], s);
  if (object.contains("children"))
    for (auto& c : object["children"]) grow(c, s);
}

// A pool entry for `kind` that may grow to `count`, as the spawner can only spawn pooled kinds; a
// pool grows to at most four times its amount (and a little), so each holds a quarter of it.
void poolAtLeast(json& scene, const std::string& kind, int count) {
  const int amount = (count + 3) / 4;
  for (auto& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (auto& c : o["components"]) {
      if (c.value("type", "") != "ObjectPooler") continue;
      json& items = c["_itemsToPool"];
      bool pooled = false;
      for (auto& item : items) {
        if (item.value("_objectToPool", "") != kind) continue;
        pooled = true;
        item["_amountToPool"] = std::max(item.value("_amountToPool", 0), amount);
        item["_shouldExpand"] = true;
      }
      if (!pooled) items.push_back({{"_amountToPool", amount}, {"_objectToPool", kind}, {"_shouldExpand", true}});
    }
  }
}

// The level's spawn points (roots made from a template tagged "SpawnPoints") become as many as the
// crowd needs, as many for each 300 enemies as the level has: evenly spread along the line through
// the old ones taken round the centre, which are the new ones when the counts agree. Those that
// start hidden (under fog) are the level's to open and stay as they are.
void spreadSpawnPoints(json& scene, const Files& files, int enemies) {
  std::set<std::string> spawnTemplates;
  for (auto& [path, text] : files)
    if (path.rfind("templates/", 0) == 0) {
      json t = json::parse(text);
      if (t.value("tag", "") == "SpawnPoints") spawnTemplates.insert(t.value("name", ""));
    }
  auto& objects = scene["objects"];
  std::vector<std::pair<float, json>> points;  // by angle round the centre
  for (size_t i = 0; i < objects.size();) {
    const json& o = objects[i];
    if (!spawnTemplates.count(o.value("template", "")) || !o.contains("position") || !o.value("active", true)) {
      ++i;
      continue;
    }
    points.push_back({std::atan2(o["position"][2].get<float>(), o["position"][0].get<float>()), o});
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (points.empty()) return;
  std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Vec3> line;
  for (auto& [angle, o] : points) line.push_back({o["position"][0], o["position"][1], o["position"][2]});
  std::vector<float> at{0};  // distance along the line to each old point
  for (size_t i = 1; i < line.size(); ++i) at.push_back(at.back() + Vec3::distance(line[i - 1], line[i]));
  const int count = std::max(1, static_cast<int>(std::lround(double(points.size()) * enemies / 300.0)));
  std::vector<json> made;
  for (int k = 0; k < count; ++k) {
    const float d = count == 1 ? 0 : at.back() * float(k) / float(count - 1);
    size_t seg = 0;
    while (seg + 2 < line.size() && at[seg + 1] < d) ++seg;
    const float len = seg + 1 < line.size() ? at[seg + 1] - at[seg] : 0;
    const Vec3 p = len > 0 ? Vec3::lerp(line[seg], line[seg + 1], (d - at[seg]) / len) : line[seg];
    json o = points[std::min<size_t>(seg, points.size() - 1)].second;
    o["name"] = "Spawn" + std::to_string(k);
    o["position"] = {p.x, p.y, p.z};
    made.push_back(o);
  }
  // The level names some of its spawn points elsewhere (what a fog area opens) and gives some
  // children that name them by path: each old point, all of it, moves to the new place nearest to
  // it; the other new points are copies without children.
  std::vector<bool> renamed(made.size(), false);
  for (size_t i = 0; i < points.size(); ++i) {
    size_t best = made.size();
    float bestDistance = 0;
    for (size_t k = 0; k < made.size(); ++k) {
      const Vec3 q{made[k]["position"][0], made[k]["position"][1], made[k]["position"][2]};
      const float d = Vec3::distance(q, line[i]);
      if (!renamed[k] && (best == made.size() || d < bestDistance)) best = k, bestDistance = d;
    }
    if (best == made.size()) break;
    renamed[best] = true;
    json position = made[best]["position"];
    made[best] = points[i].second;
    made[best]["position"] = position;
  }
  for (size_t k = 0; k < made.size(); ++k) {
    if (!renamed[k]) made[k].erase("children");
    objects.push_back(std::move(made[k]));
  }
}

}  // namespace

CrowdedLevel::CrowdedLevel(int enemies, Crowd crowd, uint64_t seed)
    : crowd_(crowd),
      enemyTarget_(enemies),
      bulletTarget_(static_cast<int>(std::lround(double(kBaseBullets) * enemies / kBaseEnemies))),
      scale_(std::sqrt(float(enemies) / kBaseEnemies)),
      half_(14.0f * scale_) {
  Files files = readContent(std::string(SW_SOURCE_DIR) + "/content");
  enemyKinds_ = templatesWith(files, EnemyHealthManager::staticType());
  const std::vector<std::string> towerKinds = templatesWith(files, TowersDefault::staticType());
  if (enemyKinds_.empty() || towerKinds.empty())
    throw std::runtime_error("no enemy or tower kinds in content");
  std::string scenePath = std::string("scenes/") + kScene + ".json";
  json scene = json::parse(files.at(scenePath));
  for (auto& o : scene["objects"]) grow(o, scale_);
  spreadSpawnPoints(scene, files, enemies);
  for (const std::string& k : enemyKinds_) poolAtLeast(scene, k, enemies);
  poolAtLeast(scene, "PlayerBullet", bulletTarget_);
  files[scenePath] = scene.dump();

  content_ = Content::fromFiles(files);
  world_ = std::make_unique<World>(content_.get(), seed);
  // Bullets cross as much of the grown arena as of Level1.
  content_->asset<FloatVariable>("BulletLife")->RuntimeValue = 0.5f * scale_;
  activeEnemies_ = content_->asset<FloatVariable>("ActiveEnemies");
  if (!world_->loadSceneNow(kScene)) throw std::runtime_error("Level1 did not load");
  world_->step(kFrame);  // the pool fills
  // The crowd strikes the hero and the towers all the time, and neither falls: a fallen hero would
  // pause the level, and a fallen tower would thin out what is measured.
  content_->asset<BoolVariable>("IsPlayerInvincible")->Value = true;
  // The hero gathers the drops round him, and a level-up would stop the level on its choice.
  if (auto* exp = world_->findFirst<PlayerExpManager>())
    for (FloatVariable* threshold : exp->_playerExpNeededToLvl)
      if (threshold) threshold->RuntimeValue = 1e9f;
  world_->findAllWithTag("SpawnPoints", spawnPoints_);

  towers_ = static_cast<int>(std::lround(double(kBaseTowers) * enemies / kBaseEnemies));
  const int cols = std::max(2, static_cast<int>(std::lround(8 * scale_)));
  const int rows = std::max(2, (towers_ + cols - 1) / cols);
  for (int i = 0; i < towers_; ++i) {
    float x = (-13.0f + 26.0f * float(i % cols) / float(cols - 1)) * scale_;
    float z = (-12.0f + 24.0f * float(i / cols) / float(rows - 1)) * scale_;
    // At the height a buy raises a tower to, so that it stands on the ground as built ones do.
    world_->instantiate(*content_->findTemplate(towerKinds[i % towerKinds.size()]),
                        {x, BuyTowerButton::kTowerLift, z}, Quat::identity());
  }
  std::vector<TowerHealth*> health;
  world_->findAll(health);
  for (TowerHealth* t : health) t->myMaxHealth = t->_currentHealth = 1e9f;
  Random& r = world_->random();
  for (int i = 0; i < enemies; ++i)
    spawn(enemyKinds_[nextKind_++ % enemyKinds_.size()], r.range(-half_, half_), 0, r.range(-half_, half_));
}

CrowdedLevel::~CrowdedLevel() = default;

void CrowdedLevel::spawn(const std::string& kind, float x, float y, float z) {
  GameObject* e = ObjectPooler::Request(kind);
  if (!e) throw std::runtime_error("the pool has no " + kind);
  e->transform().setPosition({x, y, z});
  if (crowd_ == Crowd::Stays) e->getComponent<EnemyHealthManager>()->MyMaxHealth = 1e9f;
  e->setActive(true);
  if (activeEnemies_) activeEnemies_->RuntimeValue += 1;
  ++spawned_;
}

int CrowdedLevel::enemiesAlive() const {
  return activeEnemies_ ? static_cast<int>(activeEnemies_->RuntimeValue) : 0;
}

int CrowdedLevel::floatingNumbers() const {
  auto* q = FloatingTextQueue::ofPool(false);
  return q ? q->count() : 0;
}

// As the wave spawner does: a random spawn point, just below it.
void CrowdedLevel::topUp() {
  if (spawnPoints_.empty()) return;
  Random& r = world_->random();
  for (int alive = enemiesAlive(); alive < enemyTarget_; ++alive) {
    Vec3 p = spawnPoints_[r.range(0, static_cast<int>(spawnPoints_.size()))]->transform().position();
    spawn(enemyKinds_[nextKind_++ % enemyKinds_.size()], p.x, p.y - 0.95f, p.z);
  }
}

void CrowdedLevel::keepBulletsFlying() {
  int flying = 0;
  for (GameObject* b : bullets_)
    if (b->activeInHierarchy()) ++flying;
  Random& r = world_->random();
  for (; flying < bulletTarget_; ++flying) {
    GameObject* b = ObjectPooler::Request("PlayerBullet");
    if (!b) throw std::runtime_error("the pool has no PlayerBullet");
    if (knownBullets_.insert(b).second) bullets_.push_back(b);
    b->transform().setPosition({r.range(-half_, half_), 1.2f, -half_ - 0.5f * scale_});
    b->transform().setRotation(Quat::euler(0, r.range(-30.0f, 30.0f), 0));
    b->setActive(true);
  }
}

void CrowdedLevel::step() {
  if (crowd_ == Crowd::Real) topUp();
  keepBulletsFlying();
  world_->step(kFrame);
}

}  // namespace sw
