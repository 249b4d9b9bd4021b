#pragma once
#include <string>

#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace sw {

// The level data's checks look at every template and scene as built, before anything runs.
class BuiltTrees {
 public:
  // Calls visit(object, where) for every object of every template and scene, built in a world of
  // its own: "template Hero" or "scene Level1" says where it comes from.
  template <class F>
  static void forEach(Content& content, F visit) {
    for (const auto& name : content.templateNames())
      if (const ObjectTemplate* t = content.findTemplate(name)) walk(content, *t, "template " + name, visit);
    for (const auto& name : content.sceneNames()) walk(content, content.scene(name), "scene " + name, visit);
  }

  // Calls visit(objects, where) once for each scene with all of its objects, built together in a
  // world of its own, for checks that compare the objects of one level.
  template <class F>
  static void forEachScene(Content& content, F visit) {
    for (const auto& name : content.sceneNames()) {
      World world(&content);
      visit(content.scene(name).build(world), "scene " + name);
    }
  }

  // An object's path from its root, "Towers/Slow", as level data names it.
  static std::string path(const GameObject& g) {
    std::string p = g.name();
    for (const Transform* t = g.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
  }

 private:
  template <class F>
  static void walk(Content& content, const ObjectTemplate& tree, const std::string& where, F& visit) {
    World world(&content);
    for (GameObject* g : tree.build(world)) visit(*g, where);
  }
};

}  // namespace sw
