// The trigger contact tracking of the physics scene, step by step.
#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SweptSphere.h"

namespace sw {

namespace {

// Least significant digit first, a counting pass for each digit of up to 8 bits: for the few
// thousand new pairs of a step a fraction of what a comparison sort costs.
void sortKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& tmp, int bits) {
  const int passes = std::max(1, (bits + 7) / 8), digit = (bits + passes - 1) / passes;
  const uint64_t mask = (uint64_t(1) << digit) - 1;
  tmp.resize(keys.size());
  for (int shift = 0; shift < passes * digit; shift += digit) {
    std::array<uint32_t, 256> count{};
    for (uint64_t k : keys) ++count[(k >> shift) & mask];
    uint32_t sum = 0;
    for (uint32_t& c : count) sum += std::exchange(c, sum);
    for (uint64_t k : keys) tmp[count[(k >> shift) & mask]++] = k;
    keys.swap(tmp);
  }
}

}  // namespace

std::vector<PhysicsScene::Contact> PhysicsScene::contacts() const {
  std::vector<Contact> out;
  for (const Candidate& c : candidates_)
    if (c.touching && holds(c))
      out.push_back({records_[c.a].proxy.serial, records_[c.b].proxy.serial, c.a, c.b});
  return out;
}

void PhysicsScene::rankBySerial() {
  if (!ranksStale_) return;
  for (uint32_t i = 0; i < order_.size(); ++i) records_[order_[i]].rank = i;
  ranksStale_ = false;
}

bool PhysicsScene::inContact(uint32_t a, uint32_t b) const {
  const Record& x = records_[a];
  const Record& y = records_[b];
  if (!x.sweeps && !y.sweeps)
    return x.proxy.moving ? overlaps(x.proxy.shape, y.proxy.shape) : overlaps(y.proxy.shape, x.proxy.shape);
  if (x.sweeps && y.sweeps) {
    // Both on their way: a's way as seen from b, which stands where it started.
    const SweptSphere sb = sweptOf(b);
    return overlapSphereCapsule(sb.start(), sweptOf(a).relativeTo(sb).way());
  }
  const Shape xs = x.sweeps ? Shape{sweptOf(a).way()} : x.proxy.shape;
  const Shape ys = y.sweeps ? Shape{sweptOf(b).way()} : y.proxy.shape;
  return x.proxy.moving ? overlaps(xs, ys) : overlaps(ys, xs);
}

float PhysicsScene::firstTouch(uint32_t a, uint32_t b) const {
  const uint32_t m = records_[a].sweeps ? a : b, o = m == a ? b : a;
  if (!records_[o].sweeps) return sw::firstTouch(sweptOf(m), records_[o].proxy.shape);
  const SweptSphere so = sweptOf(o);
  return sw::firstTouch(sweptOf(m).relativeTo(so), so.start());
}

void PhysicsScene::orderSweptEntries(std::vector<TriggerEvent>& out) {
  auto& entries = entryScratch_;
  entries.clear();
  for (size_t i = 0; i < out.size(); ++i) {
    const TriggerEvent& e = out[i];
    if (e.phase == TriggerPhase::Enter && (records_[e.a].sweeps || records_[e.b].sweeps))
      entries.push_back({firstTouch(e.a, e.b), i});
  }
  if (entries.size() < 2) return;
  // Each Enter is followed by its Stay: the two move together, into the places the entries had.
  auto& slots = slotScratch_;
  slots.clear();
  for (const auto& e : entries) slots.push_back(e.second);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  auto& blocks = blockScratch_;
  blocks.clear();
  for (const auto& e : entries) {
    blocks.push_back(out[e.second]);
    blocks.push_back(out[e.second + 1]);
  }
  for (size_t k = 0; k < slots.size(); ++k) {
    out[slots[k]] = blocks[2 * k];
    out[slots[k] + 1] = blocks[2 * k + 1];
  }
}

void PhysicsScene::findNewPairs(int bits) {
  newKeys_.clear();
  for (uint32_t id : changedList_) {
    const Record& p = records_[id];
    if (!p.live || !p.proxy.enabled) continue;
    const uint64_t pr = p.rank;
    // A solid proxy needs a trigger on the other side (odd kinds are triggers), and the layers
    // must meet.
    const int layer = p.proxy.layer;
    const uint64_t kinds = (p.proxy.isTrigger ? SpatialHash::kAllKinds : 0xAAAAAAAAAAAAAAAAull) &
                           meetKinds_[layer >= 0 && layer < 32 ? static_cast<size_t>(layer) : 32u];
    grid_.visitNear(id, kinds, [&](uint32_t other) {
      const Record& q = records_[other];
      const uint64_t qr = q.rank;
      // Two changed proxies meet from both sides; the meeting from the lower serial is kept.
      if (q.changed && qr < pr) return;
      if (!(p.proxy.isTrigger || q.proxy.isTrigger) || !(p.proxy.moving || q.proxy.moving) ||
          p.proxy.group == q.proxy.group || !p.wide.overlaps(q.wide))
        return;
      newKeys_.push_back(pr < qr ? (pr << bits) | qr : (qr << bits) | pr);
    });
  }
  sortKeys(newKeys_, keysTmp_, 2 * bits);
}

void PhysicsScene::stepTriggers(std::vector<TriggerEvent>& out) {
  rankBySerial();
  // Pairs are named by keys (lower rank, higher rank): in key order they are in serial order.
  const int bits = std::max(1, static_cast<int>(std::bit_width(order_.size())));
  const uint64_t low = (uint64_t(1) << bits) - 1;
  findNewPairs(bits);
  // The kept candidates and the new pairs, merged in key order, with whether they were in
  // contact. A pair of the last list with a changed side is dropped; if it was in contact and
  // neither side ended it, the contact goes on in the same pair found again, or is over (it says
  // so, and is not kept).
  out.clear();
  next_.clear();
  // Enter and Stay on the step a contact starts, Stay while it lasts, Leave when it is over.
  auto test = [&](uint32_t a, uint32_t b, bool touching, bool over) {
    const bool on = !over && inContact(a, b);
    if (on && !touching) out.push_back({TriggerPhase::Enter, a, b});
    if (on) out.push_back({TriggerPhase::Stay, a, b});
    if (!on && touching) out.push_back({TriggerPhase::Leave, a, b});
    if (!over) next_.push_back({a, b, on});
  };
  const std::vector<uint64_t>& keys = newKeys_;
  auto testNew = [&](uint64_t key, bool touching) {
    test(order_[key >> bits], order_[key & low], touching, false);
  };
  size_t j = 0;
  for (const Candidate& c : candidates_) {
    const bool dropped = records_[c.a].changed || records_[c.b].changed;
    if (dropped && !(c.touching && holds(c))) continue;
    const uint64_t key = (uint64_t(records_[c.a].rank) << bits) | records_[c.b].rank;
    while (j < keys.size() && keys[j] < key) testNew(keys[j++], false);
    if (dropped && j < keys.size() && keys[j] == key) {
      testNew(keys[j++], true);
      continue;
    }
    test(c.a, c.b, c.touching, dropped);
  }
  while (j < keys.size()) testNew(keys[j++], false);
  candidates_.swap(next_);
  for (uint32_t id : changedList_) records_[id].changed = records_[id].ended = false;
  changedList_.clear();
  if (!sweepList_.empty()) {
    orderSweptEntries(out);
    // The next step's ways start here.
    for (uint32_t id : sweepList_)
      if (valid(id)) restartSweep(id);
    sweepList_.clear();
  }
}

}  // namespace sw
