#pragma once
#include <utility>
#include <vector>

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavRoutes.h"
#include "engine/nav/NavSharedFields.h"

namespace sw {

// Puts the destinations of crowd agents on the walkable ground and decides how each is
// followed. Agents are grouped by the cell of their goal, groups taken in cell order and agents
// within them by id; a group of at least the share threshold follows a shared field, the others
// plan paths of their own.
class NavGoals {
 public:
  NavGoals(const NavGrid& grid, NavSharedFields& fields, NavRoutes& routes)
      : grid_(grid), fields_(fields), routes_(routes) {}

  // Brings agents that stand off the walkable ground back onto it, and new destinations too.
  void resolve(std::vector<NavCrowdAgent>& agents, const std::vector<int>& order) const;
  // Gives every agent with a destination its field or its own path.
  void assign(std::vector<NavCrowdAgent>& agents, const std::vector<int>& order, int shareThreshold);

 private:
  const NavGrid& grid_;
  NavSharedFields& fields_;
  NavRoutes& routes_;
  std::vector<std::pair<int, int>> byGoal_;  // (goal cell, id)
};

}  // namespace sw
