/*
 * Keeps agents in slots named by id and carries them one step per update. A new destination is
 * only recorded and marked dirty; its route is chosen inside update. Goals are settled before the
 * mover runs because it follows the routes they pick, and separation is computed for everyone
 * before anyone moves. A removed agent keeps its slot but leaves order_, the list the update
 * stages walk.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>

namespace sw {

NavCrowd::NavCrowd(const NavGrid& grid)
    : grid_(grid),
      fields_(grid),
      routes_(grid, fields_),
      goals_(grid, fields_, routes_),
      mover_(grid, routes_),
      gridVersion_(grid.version()) {}
NavCrowd::~NavCrowd() = default;

int NavCrowd::addAgent(Vec3 position, const Params& params) {
  NavCrowdAgent a;
  a.params = params;
  a.pos = position;
  // Agents come and go all the time: reuse the slots of removed ones, last freed first.
  int id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
    agents_[id] = std::move(a);
  } else {
    agents_.push_back(std::move(a));
    id = static_cast<int>(agents_.size()) - 1;
  }
  order_.push_back(id);
  return id;
}

void NavCrowd::removeAgent(int id) {
  if (!valid(id)) return;
  agents_[id].alive = false;
  agents_[id].path.clear();
  agents_[id].path.shrink_to_fit();
  order_.erase(std::find(order_.begin(), order_.end(), id));
  freeIds_.push_back(id);
}

void NavCrowd::warp(int id, Vec3 p) {
  NavCrowdAgent& a = agents_[id];
  if (!grid_.walkableAt(p)) grid_.nearestWalkablePoint(p, p);
  a.pos = p;
  a.lastCell = -1;
  a.refreshCell = -1;
  if (a.hasDest) a.dirty = true;
}

void NavCrowd::setDestination(int id, Vec3 d) {
  NavCrowdAgent& a = agents_[id];
  // Repeating a destination that is already planned stops here and keeps the current route.
  if (a.hasDest && !a.dirty && a.dest == d) return;
  a.dest = d;
  a.hasDest = true;
  a.dirty = true;
}

void NavCrowd::resetPath(int id) {
  NavCrowdAgent& a = agents_[id];
  a.hasDest = false;
  a.dirty = false;
  a.mode = Mode::Idle;
  a.slot = -1;
  a.path.clear();
}

void NavCrowd::corners(int id, std::vector<Vec3>& out) const {
  out.clear();
  out.push_back(agents_[id].pos);
  if (hasPath(id)) routes_.addCorners(agents_[id], out);
}

void NavCrowd::update(float dt) {
  // Written as a negation so that a NaN dt is turned away too.
  if (!(dt > 0) || !grid_.built()) return;
  if (gridVersion_ != grid_.version()) {
    // New ground: every field and route is stale.
    gridVersion_ = grid_.version();
    fields_.clear();
    routes_.prepare();
    for (int id : order_) {
      NavCrowdAgent& a = agents_[id];
      a.slot = -1;
      a.path.clear();
      a.lastCell = a.refreshCell = -1;
      if (a.hasDest) {
        a.dirty = true;
        // Idle makes NavGoals::resolve count the goal as moved, so a new route is planned even to
        // the same point.
        a.mode = Mode::Idle;
      }
    }
  }
  fields_.beginUpdate();
  goals_.resolve(agents_, order_);
  goals_.assign(agents_, order_, shareThreshold_);
  separation_.compute(agents_, order_);
  // Pushes are looked up by position in order_, not by id.
  for (size_t k = 0; k < order_.size(); ++k) mover_.move(agents_[order_[k]], dt, separation_.of(k));
}

}  // namespace sw
