/*
 * Provides a journalling behaviour and a small asset for tests. Entries read "label.moment", so
 * "a.update" comes from the probe labelled a.
 */
#pragma once
// A behaviour that writes every moment it receives into a shared journal, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw::test {

std::vector<std::string>& journal();

class Probe : public Behaviour {
  SW_TYPE(Probe)
 public:
  std::string label = "probe";
  GameObject* other = nullptr;
  Probe* otherProbe = nullptr;
  const ObjectTemplate* spawn = nullptr;
  int ticks = 0;
  float number = 0;

  // Unlike the other entries, this one carries the frame number, as in "probe.Tick@3", so tests
  // can tell when a call ran.
  void Tick() { journal().push_back(label + ".Tick@" + std::to_string(world().clock().frameCount())); }
  void SetNumber(float v) { number = v; }

 protected:
  void note(const char* what) { journal().push_back(label + "." + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override {
    ++ticks;
    note("update");
  }
  void onLateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

class Counter : public Asset {
  SW_TYPE(Counter)
 public:
  float Value = 0;
  float RuntimeValue = 0;
  Probe* nope = nullptr;
  // The working value starts from the loaded one; Add() then changes only the working value and
  // leaves Value as it was loaded.
  void onAfterLoad() override { RuntimeValue = Value; }
  void Add(float v) { RuntimeValue += v; }
};

}  // namespace sw::test
