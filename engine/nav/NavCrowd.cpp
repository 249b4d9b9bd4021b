#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Quat.h"

namespace sw {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Stands for the goal of an agent without a destination: no goal cell is ever this.
constexpr int kNoGoal = std::numeric_limits<int>::min();
// Steps a field agent looks down its field for a visible cell to aim at.
constexpr int kLookahead = 16;
// A field stays in use for a destination that moved to a cell this many cells from its root
// and in sight of it: the agents walk to the root's area and then straight on.
constexpr int kReuseCells = 10;
constexpr float kSeparationGain = 2.0f;
constexpr float kStuckSeconds = 1.0f;
constexpr float kGhostSeconds = 1.5f;
// Cells of field building per update, shared by all fields being built, so a moving hero's
// field is rebuilt over a few frames instead of in one.
constexpr size_t kBuildBudget = 16000;
// How far from a destination a finished field may serve while the destination's own is built.
constexpr int kFallbackCells = 40;

float flatDistance(Vec3 a, Vec3 b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

float flatDistanceSq(Vec3 a, Vec3 b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  return dx * dx + dz * dz;
}

// Into [-180, 180). Headings are almost always in range or one turn out, and those are exact.
float wrapDegrees(float d) {
  if (d >= -180.0f && d < 180.0f) return d;
  if (d >= 180.0f && d < 540.0f) return d - 360.0f;
  if (d >= -540.0f && d < -180.0f) return d + 360.0f;
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

float NavCrowd::headingOf(float x, float z) {
  // The smaller part over the larger gives a ratio in [0, 1], whose arctangent (in degrees) is a
  // polynomial in its square; the octant is then put back. Every agent turns every update, and
  // this is quicker than the library's arctangent, with a few roundings of error like it.
  const float ax = std::fabs(x), az = std::fabs(z);
  const bool steep = ax > az;  // nearer the x axis than the z axis
  const float big = steep ? ax : az;
  if (!(big > 0)) return 0;
  const float t = (steep ? az : ax) / big, t2 = t * t;
  const float t4 = t2 * t2, t8 = t4 * t4, t16 = t8 * t8;
  // Pairs of terms first, so the sum is a shallow tree rather than one long chain.
  const float p01 = 57.29578f - 19.098562f * t2, p23 = 11.458075f - 8.170605f * t2;
  const float p45 = 6.264855f - 4.787102f * t2, p67 = 3.2760842f - 1.7439868f * t2;
  const float p89 = 0.60350114f - 0.098040953f * t2;
  float deg = t * ((p01 + p23 * t4) + (p45 + p67 * t4) * t8 + p89 * t16);
  if (steep) deg = 90.0f - deg;
  if (z < 0) deg = 180.0f - deg;
  return x < 0 ? -deg : deg;
}

NavCrowd::NavCrowd(const NavGrid& grid) : grid_(grid), pathfinder_(grid), gridVersion_(grid.version()) {}
NavCrowd::~NavCrowd() = default;

int NavCrowd::addAgent(Vec3 position, const Params& params) {
  Agent a;
  a.params = params;
  a.pos = position;
  // Pooled enemies come and go all game: reuse the slots of removed agents, last freed first.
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
  Agent& a = agents_[id];
  if (!grid_.walkableAt(p)) grid_.nearestWalkablePoint(p, p);
  a.pos = p;
  a.lastCell = -1;
  a.refreshCell = -1;
  if (a.hasDest) a.dirty = true;
}

void NavCrowd::setDestination(int id, Vec3 d) {
  Agent& a = agents_[id];
  if (a.hasDest && !a.dirty && a.dest == d) return;
  a.dest = d;
  a.hasDest = true;
  a.dirty = true;
}

void NavCrowd::resetPath(int id) {
  Agent& a = agents_[id];
  a.hasDest = false;
  a.dirty = false;
  a.mode = Mode::Idle;
  a.slot = -1;
  a.path.clear();
}

bool NavCrowd::hasPath(int id) const {
  const Agent& a = agents_[id];
  return a.hasDest && !a.dirty && (a.mode == Mode::Straight || a.mode == Mode::Field || a.mode == Mode::Path);
}

float NavCrowd::remainingDistance(int id) const {
  const Agent& a = agents_[id];
  if (!a.hasDest) return 0;
  if (a.dirty) return kInf;
  switch (a.mode) {
    case Mode::Idle:
      return 0;
    case Mode::Unreachable:
      return kInf;
    default: {
      bool finalLeg;
      const Vec3 target = steeringTarget(a, finalLeg);
      return remaining(a, target, flatDistance(a.pos, target));
    }
  }
}

float NavCrowd::remaining(const Agent& a, Vec3 target, float toTarget) const {
  // The steering target is where each route's first leg ends, so its distance is reused.
  auto from = [&](Vec3 p) { return p.x == target.x && p.z == target.z ? toTarget : flatDistance(a.pos, p); };
  switch (a.mode) {
    case Mode::Straight:
      return from(a.goal);
    case Mode::Path: {
      if (a.next >= a.path.size()) return 0;
      float d = from(a.path[a.next]);
      for (size_t i = a.next; i + 1 < a.path.size(); ++i) d += flatDistance(a.path[i], a.path[i + 1]);
      return d;
    }
    case Mode::Field: {
      if (a.waypointIsGoal || a.waypointCell < 0) return from(a.goal);
      const FieldSlot& slot = *slots_[a.slot];
      return from(a.waypoint) + slot.field.metres(a.waypointCell) + flatDistance(slot.rootCentre, a.goal);
    }
    default:
      return 0;
  }
}

void NavCrowd::corners(int id, std::vector<Vec3>& out) const {
  const Agent& a = agents_[id];
  out.clear();
  out.push_back(a.pos);
  if (!hasPath(id)) return;
  if (a.mode == Mode::Straight) {
    out.push_back(a.goal);
  } else if (a.mode == Mode::Path) {
    for (size_t i = a.next; i < a.path.size(); ++i) out.push_back(a.path[i]);
  } else {
    if (!a.waypointIsGoal && a.waypointCell >= 0) {
      const NavField& f = slots_[a.slot]->field;
      std::vector<Vec3> chain{a.waypoint};
      for (int c = f.next(a.waypointCell); c >= 0; c = f.next(c)) chain.push_back(grid_.cellCenter(c));
      chain.push_back(a.goal);
      std::vector<Vec3> pulled;
      NavPathfinder::stringPull(grid_, chain, pulled);
      out.insert(out.end(), pulled.begin(), pulled.end());
    } else {
      out.push_back(a.goal);
    }
  }
}

void NavCrowd::resolveGoals() {
  for (int id : order_) {
    Agent& a = agents_[id];
    if (!grid_.walkableAt(a.pos)) {
      Vec3 p;
      if (grid_.nearestWalkablePoint(a.pos, p)) a.pos = p;
    }
    if (!a.hasDest || !a.dirty) continue;
    Vec3 g;
    if (!grid_.nearestWalkablePoint(a.dest, g)) {
      a.mode = Mode::Unreachable;
      a.goalCell = -1;
      a.dirty = false;
      continue;
    }
    a.goalMoved = a.goalCell < 0 || !(g == a.goal) || a.mode == Mode::Idle || a.mode == Mode::Unreachable;
    a.goal = g;
    a.goalCell = grid_.cellAt(g);
  }
}

void NavCrowd::sortNearlySorted(std::vector<std::pair<int, int>>& v) {
  // Insertion sort while it has little to do, the full sort once it would have much.
  size_t moves = 0;
  const size_t budget = 8 * v.size() + 64;
  for (size_t i = 1; i < v.size(); ++i) {
    const auto x = v[i];
    size_t j = i;
    for (; j > 0 && x < v[j - 1]; --j) {
      v[j] = v[j - 1];
      if (++moves > budget) {
        v[j - 1] = x;
        std::sort(v.begin(), v.end());
        return;
      }
    }
    v[j] = x;
  }
}

int NavCrowd::fieldFor(int goalCell, bool& stopGap) {
  stopGap = false;
  const int gx = grid_.cellX(goalCell), gz = grid_.cellZ(goalCell);
  auto spanTo = [&](int root) {
    return std::max(std::abs(grid_.cellX(root) - gx), std::abs(grid_.cellZ(root) - gz));
  };
  auto mark = [&](int s) {
    slots_[s]->lastUsed = tick_;
    return s;
  };
  // Most updates the destination has not left its cell: a finished field rooted there wins over
  // any other, so the search below would only confirm it.
  for (size_t s = 0; s < slotRoots_.size(); ++s)
    if (slotRoots_[s] == goalCell && slots_[s]->field.complete()) return mark(static_cast<int>(s));
  // Only a field still in use is worth keeping on for a moved destination.
  auto alive = [&](const FieldSlot& s) { return s.lastUsed + 1 >= tick_; };
  int use = -1, useSpan = kReuseCells + 1, pending = -1, pendingSpan = kReuseCells + 1;
  for (size_t s = 0; s < slots_.size(); ++s) {
    const FieldSlot& slot = *slots_[s];
    const int root = slot.field.root();
    if (root < 0) continue;
    const int span = spanTo(root);
    int& bestSpan = slot.field.complete() ? useSpan : pendingSpan;
    if (span == 0 || (alive(slot) && span < bestSpan &&
                      grid_.lineOfSight(grid_.cellCenter(root), grid_.cellCenter(goalCell)))) {
      (slot.field.complete() ? use : pending) = static_cast<int>(s);
      bestSpan = span;
    }
  }
  if (use >= 0) return mark(use);
  if (pending < 0) {
    // Build into the field that has gone unused longest, or a new one.
    uint64_t oldest = tick_;
    for (size_t s = 0; s < slots_.size(); ++s)
      if (slots_[s]->lastUsed < oldest) {
        oldest = slots_[s]->lastUsed;
        pending = static_cast<int>(s);
      }
    if (pending < 0) {
      slots_.push_back(std::make_unique<FieldSlot>());
      slotRoots_.push_back(-1);
      pending = static_cast<int>(slots_.size()) - 1;
    }
    slots_[pending]->field.begin(grid_, goalCell);
    slots_[pending]->rootCentre = grid_.cellCenter(goalCell);
    slotRoots_[pending] = slots_[pending]->field.root();
    ++slots_[pending]->gen;
    ++fieldBuilds_;
  }
  mark(pending);
  FieldSlot& p = *slots_[pending];
  budgetLeft_ -= std::min(budgetLeft_, p.field.advance(budgetLeft_));
  if (p.field.complete()) {
    ++p.gen;  // agents on the part-built field look again
    return pending;
  }
  // While it builds, a finished field for somewhere near serves: the agents head for its root
  // and see the goal from there, or the new field is done first.
  int fallback = -1, fallbackSpan = kFallbackCells + 1;
  for (size_t s = 0; s < slots_.size(); ++s) {
    const FieldSlot& slot = *slots_[s];
    if (!slot.field.complete() || slot.field.root() < 0 || !alive(slot)) continue;
    const int span = spanTo(slot.field.root());
    if (span < fallbackSpan) {
      fallback = static_cast<int>(s);
      fallbackSpan = span;
    }
  }
  stopGap = fallback >= 0;
  return mark(fallback >= 0 ? fallback : pending);
}

void NavCrowd::assignFields() {
  budgetLeft_ = kBuildBudget;
  // By goal cell, then by id. Agents are listed as the last update sorted them, then any others:
  // goal cells seldom change from one update to the next, so the list is nearly in order.
  lastByGoal_.swap(byGoal_);
  byGoal_.clear();
  auto list = [&](int id) {
    Agent& a = agents_[id];
    if (!a.alive || a.listed == tick_) return;
    if (a.hasDest && a.goalCell >= 0 && (a.dirty || a.mode != Mode::Unreachable)) {
      a.listed = tick_;
      byGoal_.push_back({a.goalCell, id});
    }
  };
  for (const auto& e : lastByGoal_) list(e.second);
  for (int id : order_) list(id);
  sortNearlySorted(byGoal_);
  for (size_t i = 0; i < byGoal_.size();) {
    size_t j = i;
    while (j < byGoal_.size() && byGoal_[j].first == byGoal_[i].first) ++j;
    const bool shared = static_cast<int>(j - i) >= shareThreshold_;
    bool stopGap = false;
    const int slot = shared ? fieldFor(byGoal_[i].first, stopGap) : -1;
    for (size_t k = i; k < j; ++k) {
      Agent& a = agents_[byGoal_[k].second];
      if (shared) {
        const uint32_t gen = slots_[slot]->gen;
        const bool following = a.mode == Mode::Field || a.mode == Mode::Straight;
        if (a.slot != slot || a.slotGen != gen || !following) {
          a.slot = slot;
          a.slotGen = gen;
          a.stopGap = stopGap;
          a.path.clear();
          refreshFieldTarget(a);
        } else if (a.goalMoved && a.waypointIsGoal && !grid_.lineOfSight(a.pos, a.goal)) {
          // Same field: only agents heading straight for the goal care that it moved.
          refreshFieldTarget(a);
        } else if (a.goalMoved && a.waypointIsGoal) {
          a.waypoint = a.goal;
        }
      } else {
        if (a.slot >= 0) {
          a.slot = -1;
          a.mode = Mode::Idle;
          a.goalMoved = true;
        }
        if (a.goalMoved || a.dirty) planOwnPath(a, true);
      }
      a.goalMoved = false;
      a.dirty = false;
    }
    i = j;
  }
}

void NavCrowd::planOwnPath(Agent& a, bool reaim) {
  if (reaim && a.mode == Mode::Path && a.path.size() >= 2 && a.next < a.path.size()) {
    // The destination moved: keep the route if its last leg can simply be re-aimed.
    Vec3 from = a.next + 1 < a.path.size() ? a.path[a.path.size() - 2] : a.pos;
    if (grid_.lineOfSight(from, a.goal)) {
      a.path.back() = a.goal;
      return;
    }
  }
  ++pathSearches_;
  if (!pathfinder_.findPathToWalkable(a.pos, a.goal, a.path)) {
    a.mode = Mode::Unreachable;
    return;
  }
  a.mode = Mode::Path;
  a.next = 1;
}

void NavCrowd::refreshFieldTarget(Agent& a) {
  a.waypointIsGoal = false;
  a.refreshCell = grid_.cellAt(a.pos);
  if (grid_.lineOfSight(a.pos, a.goal)) {
    a.mode = Mode::Straight;
    a.waypoint = a.goal;
    a.waypointIsGoal = true;
    return;
  }
  const NavField& f = slots_[a.slot]->field;
  const int cell = grid_.cellAt(a.pos);
  if (!f.reached(cell)) {
    // Off a finished field of the goal's own area the goal cannot be reached; off a part-built
    // one or a stand-in for somewhere else, it may yet be.
    if (f.complete() && !a.stopGap) {
      a.mode = Mode::Unreachable;
      return;
    }
    // The field has not got this far yet: make for the goal until it has.
    a.mode = Mode::Field;
    a.waypoint = a.goal;
    a.waypointCell = -1;
    a.waypointIsGoal = true;
    return;
  }
  a.mode = Mode::Field;
  lookahead_.clear();
  for (int c = f.next(cell); c >= 0 && static_cast<int>(lookahead_.size()) < kLookahead; c = f.next(c))
    lookahead_.push_back(c);
  if (lookahead_.empty()) {
    // At the root without sight of the goal: head for it and let the ground steer.
    a.waypoint = a.goal;
    a.waypointCell = -1;
    a.waypointIsGoal = true;
    return;
  }
  int pick = lookahead_[0];
  for (int j = static_cast<int>(lookahead_.size()) - 1; j > 0; --j)
    if (grid_.lineOfSight(a.pos, grid_.cellCenter(lookahead_[j]))) {
      pick = lookahead_[j];
      break;
    }
  a.waypointCell = pick;
  a.waypoint = grid_.cellCenter(pick);
}

Vec3 NavCrowd::steeringTarget(const Agent& a, bool& finalLeg) const {
  finalLeg = true;
  if (a.mode == Mode::Path) {
    finalLeg = a.next + 1 >= a.path.size();
    return a.path[std::min(a.next, a.path.size() - 1)];
  }
  if (a.mode == Mode::Field) {
    finalLeg = a.waypointIsGoal;
    return a.waypoint;
  }
  return a.goal;
}

int NavCrowd::constrainedMove(Vec3& p, Vec3 delta, Vec3& vel, int cell) const {
  const float len2 = delta.x * delta.x + delta.z * delta.z;
  if (len2 <= 0) return cell;
  // Short of half a cell a move is one step, as a frame's walk nearly always is.
  const float stepMax = grid_.cellSize() * 0.45f;
  int steps = 1;
  float sx = delta.x, sz = delta.z;
  if (len2 > stepMax * stepMax) {
    steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(len2) / stepMax)));
    sx = delta.x / steps;
    sz = delta.z / steps;
  }
  for (int i = 0; i < steps; ++i) {
    int c = grid_.walkableCell(p.x + sx, p.z + sz);
    if (c >= 0) {
      p.x += sx;
      p.z += sz;
    } else if (sx != 0 && (c = grid_.walkableCell(p.x + sx, p.z)) >= 0) {
      // Slide along the blocked side.
      p.x += sx;
      vel.z = 0;
    } else if (sz != 0 && (c = grid_.walkableCell(p.x, p.z + sz)) >= 0) {
      p.z += sz;
      vel.x = 0;
    } else {
      vel = {};
      break;
    }
    cell = c;
  }
  return cell;
}

void NavCrowd::keepApart() {
  // Each close pair is taken once, from the positions at the start of the update, and what it
  // gives one agent the other gets reversed, so the order of agents does not matter.
  const int n = static_cast<int>(order_.size());
  standX_.resize(n);
  standZ_.resize(n);
  standRadius_.resize(n);
  standGoal_.resize(n);
  standKey_.resize(n);
  float maxRadius = 0;
  for (int k = 0; k < n; ++k) {
    const Agent& a = agents_[order_[k]];
    standX_[k] = a.pos.x;
    standZ_[k] = a.pos.z;
    standRadius_[k] = a.params.radius;
    standGoal_[k] = a.goalCell;
    standKey_[k] = a.hasDest ? a.goalCell : kNoGoal;
    maxRadius = std::max(maxRadius, a.params.radius);
  }
  separation_.assign(n, Separation{});
  placeOf_.resize(n);
  if (!(maxRadius > 0)) {  // discs of no size never overlap
    for (int k = 0; k < n; ++k) placeOf_[k] = k;
    return;
  }
  // Buckets a little wider than the widest pair of discs: any two that overlap share a bucket or
  // sit in neighbouring ones, whatever the rounding.
  buckets_.build(standX_.data(), standZ_.data(), n, 2.0f * maxRadius * 1.01f + 1e-3f);
  placeX_.resize(n);
  placeZ_.resize(n);
  placeRadius_.resize(n);
  placeId_.resize(n);
  placeGoal_.resize(n);
  placeKey_.resize(n);
  for (int i = 0; i < n; ++i) {
    const int k = buckets_.order()[i];
    placeOf_[k] = i;
    placeX_[i] = standX_[k];
    placeZ_[i] = standZ_[k];
    placeRadius_[i] = standRadius_[k];
    placeId_[i] = order_[k];
    placeGoal_[i] = standGoal_[k];
    placeKey_[i] = standKey_[k];
  }
  const float *px = placeX_.data(), *pz = placeZ_.data(), *pr = placeRadius_.data();
  const int *goal = placeGoal_.data(), *key = placeKey_.data(), *ids = placeId_.data();
  Separation* out = separation_.data();
  hits_.resize(n);
  int* hits = hits_.data();
  buckets_.forEachNearRun([&](int i, int begin, int end, int begin2, int end2) {
    const float xi = px[i], zi = pz[i], ri = pr[i];
    // Candidates are as often apart as overlapping: the overlapping ones are picked out first
    // without a branch on each, then worked out.
    int m = 0;
    auto pick = [&](int b, int e) {
      for (int j = b; j < e; ++j) {
        const float dx = xi - px[j], dz = zi - pz[j], minSep = ri + pr[j];
        hits[m] = j;
        m += dx * dx + dz * dz < minSep * minSep;
      }
    };
    pick(begin, end);
    pick(begin2, end2);
    if (m == 0) return;
    const int goalI = goal[i], keyI = key[i];
    Separation mine;
    for (int t = 0; t < m; ++t) {
      const int j = hits[t];
      float dx = xi - px[j], dz = zi - pz[j];
      const float minSep = ri + pr[j];
      const float d = std::sqrt(dx * dx + dz * dz);
      Separation& theirs = out[j];
      // Pressed by one going somewhere else (a goal cell never equals kNoGoal).
      mine.crossTraffic |= key[j] != goalI;
      theirs.crossTraffic |= keyI != goal[j];
      if (d < 1e-4f) {
        // Same spot: split along a direction fixed by the pair, opposite for each side.
        const int a = ids[i], b = ids[j];
        const float ang = 2.39996f * static_cast<float>(std::min(a, b) * 7 + std::max(a, b));
        const float s = a < b ? 1.0f : -1.0f;
        dx = std::cos(ang) * s;
        dz = std::sin(ang) * s;
      } else {
        const float inv = 1.0f / d;
        dx *= inv;
        dz *= inv;
      }
      const float w = (minSep - d) / minSep, h = (minSep - d) * 0.5f;
      mine.pushX += dx * w;
      mine.pushZ += dz * w;
      mine.overlapX += dx * h;
      mine.overlapZ += dz * h;
      theirs.pushX -= dx * w;
      theirs.pushZ -= dz * w;
      theirs.overlapX -= dx * h;
      theirs.overlapZ -= dz * h;
    }
    Separation& o = out[i];
    o.pushX += mine.pushX;
    o.pushZ += mine.pushZ;
    o.overlapX += mine.overlapX;
    o.overlapZ += mine.overlapZ;
    o.crossTraffic |= mine.crossTraffic;
  });
}

void NavCrowd::moveAgent(int id, float dt, const Separation& sep) {
  Agent& a = agents_[id];
  const Params& pr = a.params;
  const int cell = grid_.cellAt(a.pos);
  const bool active =
      a.hasDest && (a.mode == Mode::Straight || a.mode == Mode::Field || a.mode == Mode::Path);
  if (active && cell != a.lastCell) {
    if (a.mode == Mode::Straight) {
      if (!grid_.lineOfSight(a.pos, a.goal)) refreshFieldTarget(a);
    } else if (a.mode == Mode::Field) {
      // Look again every few cells walked: often enough to cut corners and to notice the goal
      // coming into sight, rarely enough to stay cheap.
      const int span = std::max(std::abs(grid_.cellX(cell) - grid_.cellX(a.refreshCell)),
                                std::abs(grid_.cellZ(cell) - grid_.cellZ(a.refreshCell)));
      if (a.refreshCell < 0 || span >= 3) refreshFieldTarget(a);
    } else if (a.next < a.path.size()) {
      // Skip a corner once the one after it shows; re-plan when pushed out of sight of the next.
      if (a.next + 1 < a.path.size() && grid_.lineOfSight(a.pos, a.path[a.next + 1]))
        ++a.next;
      else if (!grid_.lineOfSight(a.pos, a.path[a.next]))
        planOwnPath(a, false);
    }
  }
  a.lastCell = cell;

  // Only x and z move: velocities and steps stay on the ground plane.
  float desX = 0, desZ = 0;
  float overlapX = 0, overlapZ = 0;
  bool crossTraffic = false;  // pressed by an agent going somewhere else
  float stepLimit = kInf;
  const bool moving =
      a.hasDest && !a.stopped && (a.mode == Mode::Straight || a.mode == Mode::Field || a.mode == Mode::Path);
  if (moving) {
    const float reach = grid_.cellSize() * 0.25f;
    if (a.mode == Mode::Path)
      while (a.next + 1 < a.path.size() && flatDistanceSq(a.pos, a.path[a.next]) < reach * reach) ++a.next;
    if (a.mode == Mode::Field && !a.waypointIsGoal &&
        flatDistanceSq(a.pos, a.waypoint) < grid_.cellSize() * grid_.cellSize())
      refreshFieldTarget(a);
    bool finalLeg = false;
    const Vec3 target = steeringTarget(a, finalLeg);
    const float dx = target.x - a.pos.x, dz = target.z - a.pos.z;
    const float toTarget = std::sqrt(dx * dx + dz * dz);
    // Walking straight for the goal, the distance left is the distance to it.
    const float rem = a.mode == Mode::Straight ? toTarget : remaining(a, target, toTarget);
    const float stopAt = std::max(pr.stoppingDistance, 1e-3f);
    if (rem > stopAt) {
      // Slows so as to stop where it should at its acceleration; full speed until then.
      const float brake = 2.0f * pr.acceleration * (rem - stopAt);
      const float sp = brake >= pr.speed * pr.speed ? pr.speed : std::min(pr.speed, std::sqrt(brake));
      if (toTarget > 1e-5f) {
        const float k = sp / toTarget;
        desX = dx * k;
        desZ = dz * k;
      }
      if (finalLeg) stepLimit = rem - (pr.stoppingDistance > 0 ? pr.stoppingDistance : 0);
    }
  }
  if (!a.stopped && a.ghostTime <= 0) {
    crossTraffic = sep.crossTraffic;
    overlapX = sep.overlapX;
    overlapZ = sep.overlapZ;
    if (sep.pushX * sep.pushX + sep.pushZ * sep.pushZ > 0) {
      const float g = pr.speed * kSeparationGain;
      desX += sep.pushX * g;
      desZ += sep.pushZ * g;
      stepLimit = kInf;
      const float m2 = desX * desX + desZ * desZ;
      if (m2 > pr.speed * pr.speed) {
        const float k = pr.speed / std::sqrt(m2);
        desX *= k;
        desZ *= k;
      }
    }
  }
  {
    // Towards the desired velocity by at most a frame's acceleration.
    const float maxDelta = pr.acceleration * dt;
    const float ex = desX - a.vel.x, ez = desZ - a.vel.z;
    const float e2 = ex * ex + ez * ez;
    if (e2 <= maxDelta * maxDelta || e2 == 0.0f) {
      a.vel = {desX, 0, desZ};
    } else {
      const float k = maxDelta / std::sqrt(e2);
      a.vel = {a.vel.x + ex * k, 0, a.vel.z + ez * k};
    }
  }
  Vec3 step = a.vel * dt;
  if (stepLimit < kInf) {
    const float len2 = step.x * step.x + step.z * step.z;
    if (len2 > stepLimit * stepLimit) step = step * (std::max(stepLimit, 0.0f) / std::sqrt(len2));
  }
  // Besides steering apart, half of each overlap is undone directly (the other agent undoes
  // its half), at most a frame's walk, so crowds at a shared goal do not pile up.
  const float ol2 = overlapX * overlapX + overlapZ * overlapZ, olMax = pr.speed * dt;
  if (ol2 > olMax * olMax) {
    const float k = olMax / std::sqrt(ol2);
    overlapX *= k;
    overlapZ *= k;
  }
  step.x += overlapX;
  step.z += overlapZ;
  const Vec3 before = a.pos;
  const int endCell = constrainedMove(a.pos, step, a.vel, cell);
  a.pos.y = grid_.heightOf(endCell);

  // Two files meeting head-on in a passage one agent wide never get past each other by pushing:
  // an agent pressed by others going elsewhere that has wanted to walk but barely moved for a
  // while stops keeping apart for a moment and slips through. A crowd round its own goal never
  // does this, so it does not pile up.
  const float wantFast = 0.25f * pr.speed, barely = 0.1f * pr.speed * dt;
  if (a.ghostTime > 0) {
    a.ghostTime -= dt;
  } else if (moving && crossTraffic && (wantFast < 0 || desX * desX + desZ * desZ > wantFast * wantFast) &&
             barely > 0 && flatDistanceSq(before, a.pos) < barely * barely) {
    a.stuckTime += dt;
    if (a.stuckTime > kStuckSeconds) {
      a.ghostTime = kGhostSeconds;
      a.stuckTime = 0;
    }
  } else {
    a.stuckTime = 0;
  }

  if (a.vel.x * a.vel.x + a.vel.z * a.vel.z > 1e-4f) {
    const float want = headingOf(a.vel.x, a.vel.z);
    const float diff = wrapDegrees(want - a.yaw);
    const float turn = pr.angularSpeed * dt;
    a.yaw = wrapDegrees(a.yaw + std::clamp(diff, -turn, turn));
  }
}

void NavCrowd::update(float dt) {
  if (!(dt > 0) || !grid_.built()) return;
  if (gridVersion_ != grid_.version()) {
    // New ground: every field and route is stale.
    gridVersion_ = grid_.version();
    slots_.clear();
    slotRoots_.clear();
    pathfinder_.prepare();
    for (int id : order_) {
      Agent& a = agents_[id];
      a.slot = -1;
      a.path.clear();
      a.lastCell = a.refreshCell = -1;
      if (a.hasDest) {
        a.dirty = true;
        a.mode = Mode::Idle;
      }
    }
  }
  ++tick_;
  resolveGoals();
  assignFields();
  keepApart();
  for (size_t k = 0; k < order_.size(); ++k) moveAgent(order_[k], dt, separation_[placeOf_[k]]);
}

}  // namespace sw
