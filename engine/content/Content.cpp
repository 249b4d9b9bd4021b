/*
 * Turns the texts of a content folder into project settings, filled data assets and object trees.
 * loadAll sorts the files by path, makes the assets before filling them, runs the checks they put
 * off, and then builds the templates. Scenes stay as JSON until scene() is first asked for them.
 * ContentParser does the reading: field parsers call back into it for names and paths, and their
 * FieldErrors become LoadErrors that name the file and place. Object paths in assets go through
 * three steps: noted while the asset fills, resolved to an index when the scene is parsed, and
 * bound to a live object by bindScene.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLookups.h"
#include "engine/reflect/Excerpt.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/RangeText.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/InstanceContext.h"
#include "engine/scene/SceneLookups.h"
#include "engine/scene/World.h"

namespace sw {

using nlohmann::json;

// Parsed JSON kept as long as the Content, because templates are copied into trees from it and
// scenes are read from it late. Parsers hold pointers to its values and file names; map entries
// keep their addresses as others are added.
struct Content::Sources {
  struct Source {
    std::string file;
    nlohmann::json json;
  };
  nlohmann::json project = nlohmann::json::object();
  std::map<std::string, Source, std::less<>> templates;
  std::map<std::string, Source, std::less<>> scenes;
};

// Parses object trees (templates and scenes) and asset fields, and answers the field parsers'
// lookups. Trees are read in two passes: first the objects (with template instances inlined), so
// that paths can point anywhere in the tree; then the components and their fields.
class ContentParser : public ParseContext, public SceneLookups, public ContentLookups {
 public:
  // Parsers of assets collect in `afterFill` the checks that must wait until every asset is filled.
  ContentParser(Content& c, std::string file, std::vector<std::function<void()>>* afterFill = nullptr)
      : c_(c), ownFile_(std::move(file)), afterFill_(afterFill) {}

  // Trees are parsed once the assets are filled, so without a list the check can run at once. For
  // an asset it is queued. The place is put into text now, since the parser is a temporary that is
  // gone when the check runs, and for the same reason the lambda does not capture this.
  void onceFilled(std::function<void()> check) override {
    if (!afterFill_) return check();
    // The last quote is left open so that the error's path can follow the field name before the
    // quote closes.
    std::string where = *file_ + ": asset \"" + assetName_ + "\", field \"" + assetField_;
    afterFill_->push_back([check = std::move(check), where] {
      try {
        check();
      } catch (const FieldError& e) {
        throw LoadError(where + e.path + "\": " + e.detail);
      }
    });
  }

  // The cast to the exact base matters: the two bases sit at different addresses, and a void*
  // remembers neither.
  void* findInterface(Key key) override {
    if (key == keyOf<SceneLookups>()) return static_cast<SceneLookups*>(this);
    if (key == keyOf<ContentLookups>()) return static_cast<ContentLookups*>(this);
    return nullptr;
  }

  // ---- lookups
  Asset* findAsset(std::string_view name, const TypeInfo& kind) override {
    // While assets are being filled, the one found here may still be empty. A check that reads its
    // fields belongs in onceFilled.
    auto it = c_.assetByName_.find(name);
    if (it == c_.assetByName_.end()) fieldFail("no data asset is named " + excerptText(std::string(name)));
    if (!it->second->type().isA(kind))
      fieldFail(excerptText(std::string(name)) + " is a " + it->second->type().name + ", not a " + kind.name);
    return it->second;
  }
  ObjectTemplate* findTemplate(std::string_view name) override {
    // loadAll makes every template, still empty, before fields are parsed, so the address can be
    // handed out even if the template's objects come later.
    auto it = c_.templates_.find(name);
    if (it == c_.templates_.end()) fieldFail("no object template is named " + excerptText(std::string(name)));
    return it->second.get();
  }
  int resolveObject(std::string_view path) override {
    if (!tree_) fieldFail("a data asset cannot refer to scene objects");
    // The walk starts at the scope: a template's root, or -1 in a scene, which matches top-level
    // objects because their parent is -1. With scope 3, "Arm/Hand" looks for a child of object 3
    // named "Arm", then for a child of that one named "Hand".
    int node = scope_;
    if (path == "." || path.empty()) {
      if (node < 0) fieldFail("\".\" names a template's own root; in a scene write the object's path");
      return node;
    }
    size_t start = 0;
    // Using <= lets a trailing slash count: "Arm/" goes on to look for a child with an empty name.
    while (start <= path.size()) {
      size_t slash = path.find('/', start);
      std::string_view seg =
          path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      int found = -1;
      // Among siblings of the same name, the one added first is found.
      for (size_t i = 0; i < tree_->objects().size(); ++i)
        if (tree_->objects()[i].parent == node && tree_->objects()[i].name == seg) {
          found = static_cast<int>(i);
          break;
        }
      if (found < 0) fieldFail("no object at path " + excerptText(std::string(path)));
      node = found;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return node;
  }
  std::shared_ptr<SceneAnchor> anchorObject(std::string_view path) override {
    // Within a tree there is nothing to put off, so the answer is null. For an asset the path is
    // noted with index -1 and the anchor is shared: the caller gets it now, and bindScene sets its
    // object later.
    if (tree_) return nullptr;
    if (assetScene_.empty()) fieldFail("a data asset names the scene its objects are in with \"scene\"");
    auto anchor = std::make_shared<SceneAnchor>();
    c_.anchors_[assetScene_].push_back(
        {*file_ + ": asset " + excerptText(assetName_) + ", field " + excerptText(assetField_), std::string(path), -1,
         anchor});
    return anchor;
  }
  // Needs a tree and a valid index, as resolveObject gives. It can rely on the component list
  // because the kinds of the whole tree are settled before fields are parsed.
  void requireComponent(int index, const TypeInfo& kind) override {
    for (auto& comp : tree_->objects()[index].components)
      if (comp.type->isA(kind)) return;
    fieldFail("the object \"" + objectPath(index) + "\" has no " + kind.name);
  }
  int layerByName(std::string_view name) override { return c_.layers_.layer(name); }
  const TypeInfo* typeByName(std::string_view name) override {
    if (name == "GameObject") return &GameObject::staticType();
    return TypeRegistry::find(name);
  }

  // ---- trees
  void parseTemplate(const json& j, ObjectTemplate& out) {
    tree_ = &out;
    out.objects().clear();
    // The template's own name goes on the stack first, so that one placed further down that places
    // this one again is caught.
    templateStack_.push_back(out.name());
    // With kSelf the root becomes its own scope, and paths in the template start from it.
    addObject(j, -1, kSelf, 0);
    templateStack_.pop_back();
    parseComponents();
  }

  void parseScene(const json& j, ObjectTemplate& out) {
    tree_ = &out;
    if (!j.is_object()) fail("a scene file holds {\"objects\": [...]}");
    for (auto& [k, v] : j.items())
      if (k != "name" && k != "objects") fail("unknown key " + excerptText(k) + " in the scene");
    if (!j.contains("objects") || !j["objects"].is_array()) fail("a scene needs a list \"objects\"");
    // Parent and scope are both -1: the objects are top-level, and their paths start from the top
    // of the scene.
    for (auto& o : j["objects"]) addObject(o, -1, -1, 0);
    parseComponents();
  }

  // Finds the objects that data assets refer to in the scene `name`, just parsed into `tree`.
  void resolveAnchors(const std::string& name, std::vector<Content::Anchored>& list, ObjectTemplate& tree) {
    tree_ = &tree;
    // An asset has no object of its own to start from, so its paths begin at the top of the scene
    // and "." fails.
    scope_ = -1;
    for (auto& a : list) {
      try {
        a.index = resolveObject(a.path);
      } catch (const FieldError& e) {
        throw LoadError(a.where + ": " + e.detail + " in scene " + excerptText(name));
      }
    }
  }

  // ---- assets
  void parseAssetFields(Asset& a, const json& j) {
    const TypeInfo& t = a.type();
    InstanceContext ic;
    assetName_ = a.name();
    // Read ahead of the loop because json goes through its keys in sorted order: a field "door"
    // would come before "scene", and anchorObject needs the scene by then. Only the scene's
    // existence is checked; it is not parsed yet.
    if (j.contains("scene")) {
      // The scene that the asset's object paths are in.
      if (!j["scene"].is_string()) fail("asset " + excerptText(a.name()) + ": \"scene\" must name a scene");
      assetScene_ = j["scene"].get<std::string>();
      if (!c_.sources_->scenes.count(assetScene_))
        fail("asset " + excerptText(a.name()) + ": no scene is named " + excerptText(assetScene_));
    }
    for (auto& [key, value] : j.items()) {
      if (key == "name" || key == "kind" || key == "scene") continue;
      assetField_ = key;
      const FieldInfo* f = t.findField(key);
      if (!f) fail("asset " + excerptText(a.name()) + ": unknown field " + excerptText(key) + " of " + t.name);
      try {
        // parseField gives a setter, which is run at once on the asset with an empty context. In
        // trees the setter is kept with the component instead.
        parseField(*f, value, *this)(f->address(static_cast<void*>(&a)), ic);
      } catch (const FieldError& e) {
        fail("asset \"" + a.name() + "\", field \"" + key + e.path + "\": " + e.detail);
      }
    }
    for (auto* f : t.allFields())
      if (f->required && !j.contains(f->name))
        fail("asset " + excerptText(a.name()) + ", field " + excerptText(f->name) + ": missing required value");
  }

  // Uses file_, not ownFile_, so a fault inside a placed template is reported against the
  // template's file.
  [[noreturn]] void fail(const std::string& m) { throw LoadError(*file_ + ": " + m); }

 private:
  // A scope that stands for "the object about to be added". It must differ from -1, the top of a
  // scene.
  static constexpr int kSelf = -2;
  // Most objects one tree may hold: templates inside templates multiply. Far above any level a
  // phone can run (the shipped ones hold about 400), and low enough that building and checking
  // one stays quick.
  static constexpr size_t kMaxObjects = 10000;
  // A component noted while the objects are added, to be read once they are all there. The JSON
  // and file name are pointed to, not copied. The component is held by index because its list can
  // still grow.
  struct Pending {
    int object;
    const json* comp;
    int scope;
    bool merge;  // a template instance's override: may change a component the template has
    const std::string* file;
    int compIndex = -1;
  };

  // Climbs from the object to the top and puts each parent's name in front, giving a path such as
  // "Level/Door/Handle".
  std::string objectPath(int idx) const {
    std::string p;
    for (int i = idx; i >= 0; i = tree_->objects()[i].parent)
      p = tree_->objects()[i].name + (p.empty() ? "" : "/" + p);
    return p;
  }

  void failAt(int idx, const std::string& m) { fail("object \"" + objectPath(idx) + "\": " + m); }

  // Changes only what the JSON mentions. For a template instance it runs a second time over the
  // values from the template, so an instance that gives just a position keeps the template's tag,
  // layer and scale.
  void readPlacement(const json& j, int idx) {
    auto& o = tree_->objects()[idx];
    try {
      if (j.contains("name")) {
        if (!j["name"].is_string()) fieldFail("\"name\" must be a text");
        o.name = j["name"].get<std::string>();
      }
      if (j.contains("tag")) {
        if (!j["tag"].is_string()) fieldFail("\"tag\" must be a text");
        o.tag = j["tag"].get<std::string>();
        // A project without a list of tags accepts any tag, and "Untagged" is accepted either way.
        if (!c_.tags_.empty() && o.tag != "Untagged" &&
            std::find(c_.tags_.begin(), c_.tags_.end(), o.tag) == c_.tags_.end())
          fieldFail("unknown tag " + excerptText(o.tag) + " (the project's tags are listed in project.json)");
      }
      if (j.contains("layer")) {
        const json& l = j["layer"];
        if (l.is_string()) {
          o.layer = c_.layers_.layer(l.get<std::string>());
          if (o.layer < 0) fieldFail("no layer is named " + l.dump());
        } else {
          o.layer = parseInt(l);
          if (o.layer < 0 || o.layer > 31) fieldFail("layers are numbered 0 to 31");
        }
      }
      if (j.contains("active")) o.active = parseBool(j["active"]);
      // Within the level's bounds, so that nothing derived from them leaves the range of its type.
      auto bounded = [](const char* key, Vec3 v, double limit) {
        for (float c : {v.x, v.y, v.z})
          if (!(std::fabs(c) <= limit))
            fieldFail(std::string("\"") + key + "\": " + boundText(c) + " is outside the range " +
                      rangeText(-limit, limit));
        return v;
      };
      if (j.contains("position")) o.position = bounded("position", parseVec3(j["position"]), ranges::kExtent);
      if (j.contains("rotation")) o.rotation = parseRotation(j["rotation"]);
      if (j.contains("scale")) o.scale = bounded("scale", parseVec3(j["scale"]), ranges::kScale);
    } catch (const FieldError& e) {
      failAt(idx, e.detail);
    }
  }

  // Adds an object and what is below it, and gives its index. A parent is added before its
  // children, so its index is the lower one. Components are only queued here; parseComponents
  // reads them when the tree is complete.
  int addObject(const json& j, int parent, int scope, int depth) {
    if (!j.is_object()) fail("expected an object {...} in the tree, got " + jsonKindName(j));
    if (depth > contentfiles::kMaxDepth)
      fail("objects nest deeper than " + std::to_string(contentfiles::kMaxDepth) + " levels");
    // Names the tree's own file, since the count belongs to the whole tree and not to the template
    // being read. Ten placements in each of four nested levels already come to 1 + 10 + 100 + 1000
    // + 10000 = 11111 objects.
    if (tree_->objects().size() >= kMaxObjects)
      throw LoadError(ownFile_ + ": more than " + std::to_string(kMaxObjects) +
                      " objects in one tree (templates placed inside templates multiply)");
    static const char* keys[] = {"name",     "tag",   "layer",      "active",   "position",
                                 "rotation", "scale", "components", "children", "template"};
    // (No structured binding here: the web compiler cannot capture one in a lambda.)
    for (auto& item : j.items())
      if (const std::string& k = item.key();
          std::find_if(std::begin(keys), std::end(keys), [&](const char* s) { return k == s; }) ==
          std::end(keys))
        fail("object " + (j.contains("name") ? excerpt(j["name"]) : std::string("\"?\"")) + ": unknown key " +
             excerptText(k));
    int idx;
    if (j.contains("template")) {
      if (!j["template"].is_string()) fail("\"template\" must name an object template");
      std::string tname = j["template"].get<std::string>();
      auto src = c_.sources_->templates.find(tname);
      if (src == c_.sources_->templates.end()) fail("no object template is named " + excerptText(tname));
      // The stack holds just the templates that are open now, so one may be placed twice side by
      // side. A placing B that places A again fails here, with A and B on the stack.
      if (std::find(templateStack_.begin(), templateStack_.end(), tname) != templateStack_.end())
        fail("template " + excerptText(tname) + " contains itself");
      // The template's own faults are in its own file.
      templateStack_.push_back(tname);
      // While the template's JSON is read, errors and queued components carry its file name. The
      // name is put back before the instance's own keys are read.
      const std::string* outer = file_;
      file_ = &src->second.file;
      // The template's root takes the place of this object, so it gets the same parent and depth.
      idx = addObject(src->second.json, parent, kSelf, depth);
      // If the template's root is itself an instance, the inner call has set this already and the
      // outer template replaces it. The entry exists because loadAll makes templates_ from the
      // same names as the sources.
      tree_->objects()[idx].instanceOf = c_.templates_.at(tname).get();
      file_ = outer;
      templateStack_.pop_back();
      readPlacement(j, idx);
      // Overrides keep the scope of the place where the instance stands: in a scene their paths
      // start at the top of the scene, not at the template's root. They are queued after the
      // template's own components, which parseComponents needs to find what they change.
      if (j.contains("components")) queueComponents(j["components"], idx, scope, true);
      if (j.contains("children")) addChildren(j["children"], idx, scope, depth);
      return idx;
    }
    if (!j.contains("name") || !j["name"].is_string()) fail("every object needs a \"name\"");
    // An index is used rather than a reference, since adding children can move the objects.
    idx = static_cast<int>(tree_->objects().size());
    tree_->objects().emplace_back();
    tree_->objects()[idx].parent = parent;
    readPlacement(j, idx);
    // The root of a template is its own scope; objects below it take over the scope they are
    // given.
    int own = scope == kSelf ? idx : scope;
    if (j.contains("components")) queueComponents(j["components"], idx, own, false);
    if (j.contains("children")) addChildren(j["children"], idx, own, depth);
    return idx;
  }

  void addChildren(const json& list, int parent, int scope, int depth) {
    if (!list.is_array()) failAt(parent, "\"children\" must be a list");
    for (auto& ch : list) addObject(ch, parent, scope, depth + 1);
  }

  void queueComponents(const json& list, int idx, int scope, bool merge) {
    if (!list.is_array()) failAt(idx, "\"components\" must be a list");
    // Saves the current file with the component, because file_ will have moved on by the time it
    // is read.
    for (auto& c : list) pending_.push_back({idx, &c, scope, merge, file_});
  }

  void parseComponents() {
    // First every component's kind, so that fields may point at any component of the tree.
    for (auto& p : pending_) {
      const json& c = *p.comp;
      file_ = p.file;
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        failAt(p.object, "every component needs a \"type\"");
      std::string tn = c["type"].get<std::string>();
      const TypeInfo* t = TypeRegistry::find(tn);
      if (!t || t->kind != TypeKind::Behaviour) failAt(p.object, "unknown kind of behaviour " + excerptText(tn));
      if (!t->create) failAt(p.object, tn + " cannot be placed on an object (it is only a base)");
      auto& comps = tree_->objects()[p.object].components;
      // An override changes a component of exactly the same type. If the object has several, the
      // last one is taken, as the loop does not stop at a match.
      if (p.merge)
        for (size_t i = 0; i < comps.size(); ++i)
          if (comps[i].type == t) p.compIndex = static_cast<int>(i);
      if (p.compIndex < 0) {
        comps.push_back({t, true, {}});
        p.compIndex = static_cast<int>(comps.size()) - 1;
        p.merge = false;  // an override with nothing to change is a whole component: it needs its required fields
      }
    }
    for (auto& p : pending_) {
      const json& c = *p.comp;
      file_ = p.file;
      // Sets the start for the paths in this component's fields. Components from different
      // templates share one queue, so scope and file are set anew for each.
      scope_ = p.scope;
      // The reference holds through the field loop, because no components are added in this pass.
      auto& comp = tree_->objects()[p.object].components[p.compIndex];
      const TypeInfo& t = *comp.type;
      for (auto& [key, value] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          try {
            comp.enabled = parseBool(value);
          } catch (const FieldError& e) {
            failAt(p.object, "component " + t.name + ", \"enabled\": " + e.detail);
          }
          continue;
        }
        const FieldInfo* f = t.findField(key);
        if (!f) failAt(p.object, "component " + t.name + ": unknown field " + excerptText(key));
        try {
          // An override's entry goes behind the template's for the same field and does not replace
          // it, so the order of the list tells which is newer.
          comp.fields.emplace_back(f, parseField(*f, value, *this));
        } catch (const FieldError& e) {
          failAt(p.object, "component " + t.name + ", field \"" + key + e.path + "\": " + e.detail);
        }
      }
      // Overrides may leave out required fields: the component they change came from an entry that
      // was checked here itself.
      if (!p.merge)
        for (auto* f : t.allFields())
          if (f->required && !c.contains(f->name))
            failAt(p.object, "component " + t.name + ", field " + excerptText(f->name) + ": missing required value");
    }
    pending_.clear();
    file_ = &ownFile_;
  }

  Content& c_;
  std::string ownFile_;
  const std::string* file_ = &ownFile_;  // the file being read: a template instance's is its own
  // Null while an asset is parsed; the lookups tell assets and trees apart by it.
  ObjectTemplate* tree_ = nullptr;
  int scope_ = -1;
  std::vector<Pending> pending_;
  // Templates being placed at this moment, outermost first.
  std::vector<std::string> templateStack_;
  std::string assetName_, assetScene_, assetField_;  // the asset field being parsed
  // Null for trees, where checks run at once.
  std::vector<std::function<void()>>* afterFill_;
};

// ---------------------------------------------------------------- loading

Content::Content() : sources_(std::make_unique<Sources>()) {}

// Defined here because the unique_ptr can delete Sources only where that type is complete.
Content::~Content() = default;

// Cuts trailing slashes so that file names in messages have just one: "content//" becomes
// "content". A lone "/" stays.
std::unique_ptr<Content> Content::loadDirectory(const std::string& dir) {
  std::string root = dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::unique_ptr<Content> c(new Content());
  c->loadAll(contentfiles::readFolder(root), root);
  return c;
}

// Keys are paths inside the content folder, such as "scenes/Intro.json". "content" only goes in
// front of them in file names.
std::unique_ptr<Content> Content::fromFiles(const std::map<std::string, std::string>& files) {
  std::unique_ptr<Content> c(new Content());
  c->loadAll(files, "content");
  return c;
}

void Content::readProject(const std::string& file, const std::string& text) {
  json& project = sources_->project = contentfiles::parse(file, text);
  if (!project.is_object()) throw LoadError(file + ": expected an object, got " + jsonKindName(project));
  if (project.contains("layers")) {
    layers_ = LayerTable();
    // Clears the 32 names first, so that just the names in the project remain.
    for (int i = 0; i < 32; ++i) layers_.setName(i, "");
    const json& l = project["layers"];
    if (!l.is_object()) throw LoadError(file + ": \"layers\" maps layer numbers to names, got " + jsonKindName(l));
    for (auto& [num, name] : l.items()) {
      // One or two digits only, so stoi can neither throw nor overflow. "07" gives 7, "-1" is not
      // a number here, and "32" gets through but fails the range check.
      const bool number = !num.empty() && num.size() <= 2 &&
                          std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; });
      const int n = number ? std::stoi(num) : -1;
      if (n < 0 || n > 31)
        throw LoadError(file + ": \"layers\": layers are numbered 0 to 31, got " + excerptText(num));
      if (!name.is_string())
        throw LoadError(file + ": \"layers\", " + excerptText(num) + ": expected a name, got " + jsonKindName(name));
      layers_.setName(n, name.get<std::string>());
    }
  }
  // "layerCollisions": {"A": ["B", ...]}: colliders of layer A can touch only those of the
  // layers listed (and of A itself if listed), both ways.
  if (project.contains("layerCollisions")) {
    const json& lc = project["layerCollisions"];
    if (!lc.is_object())
      throw LoadError(file + ": \"layerCollisions\" maps a layer name to a list of layer names, got " + jsonKindName(lc));
    // Looks names up in the table filled above, so "layers" has to be read first.
    auto layerOf = [&](const std::string& name) {
      int n = layers_.layer(name);
      if (n < 0) throw LoadError(file + ": \"layerCollisions\": no layer is named " + excerptText(name));
      return n;
    };
    for (auto& [name, with] : lc.items()) {
      int a = layerOf(name);
      if (!with.is_array())
        throw LoadError(file + ": \"layerCollisions\", " + excerptText(name) + ": expected a list of layer names, got " +
                        jsonKindName(with));
      // Everything is switched off before the listed layers are switched on, so a layer that is
      // not listed, itself included, stays apart.
      for (int b = 0; b < 32; ++b) layers_.setMeet(a, b, false);
      for (auto& w : with) {
        if (!w.is_string())
          throw LoadError(file + ": \"layerCollisions\", " + excerptText(name) + ": expected a layer name, got " +
                          jsonKindName(w));
        layers_.setMeet(a, layerOf(w.get<std::string>()), true);
      }
    }
  }
  if (project.contains("tags")) {
    const json& tags = project["tags"];
    if (!tags.is_array()) throw LoadError(file + ": \"tags\" must be a list of names, got " + jsonKindName(tags));
    for (size_t i = 0; i < tags.size(); ++i) {
      if (!tags[i].is_string())
        throw LoadError(file + ": \"tags\"[" + std::to_string(i) + "]: expected a name, got " + jsonKindName(tags[i]));
      tags_.push_back(tags[i].get<std::string>());
    }
  }
}

void Content::loadAll(const std::map<std::string, std::string>& files, const std::string& root) {
  // Asset files are only collected in this loop. Their fields may name scenes, templates, layers
  // or other assets, which have to be known first.
  std::vector<std::pair<std::string, json>> assetFiles;
  for (auto& [path, text] : files) {
    std::string file = root + "/" + path;
    if (path == "project.json") {
      readProject(file, text);
    } else if (path.rfind("templates/", 0) == 0) {
      json j = contentfiles::parse(file, text);
      if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        throw LoadError(file + ": a template file holds one object with a \"name\"");
      std::string name = j["name"].get<std::string>();
      if (sources_->templates.count(name))
        throw LoadError(file + ": a template named " + excerptText(name) + " is already in " +
                        sources_->templates[name].file);
      sources_->templates[name] = {file, std::move(j)};
    } else if (path.rfind("scenes/", 0) == 0) {
      // A scene is named by its file: "scenes/Intro.json" gives "Intro".
      std::string name = std::filesystem::path(path).stem().string();
      json j = contentfiles::parse(file, text);
      // JSON that is not an object passes here and fails when the scene is parsed.
      if (j.is_object() && j.contains("name") && j["name"] != name)
        throw LoadError(file + ": the scene's \"name\" must match its file name " + excerptText(name));
      sources_->scenes[name] = {file, std::move(j)};
    } else {
      assetFiles.emplace_back(file, contentfiles::parse(file, text));
    }
  }

  // Assets: make all of them first, so that their fields may refer to one another.
  std::vector<std::pair<Asset*, std::pair<std::string, const json*>>> toFill;
  // toFill points into assetFiles, so that list must not change from here on.
  for (auto& [file, j] : assetFiles) {
    std::vector<const json*> list;
    // A file holds either a list under "assets" or a single asset.
    if (j.is_object() && j.contains("assets")) {
      if (!j["assets"].is_array()) throw LoadError(file + ": \"assets\" must be a list, got " + jsonKindName(j["assets"]));
      for (auto& a : j["assets"]) list.push_back(&a);
    } else {
      list.push_back(&j);
    }
    for (auto* a : list) {
      if (!a->is_object() || !a->contains("name") || !(*a)["name"].is_string())
        throw LoadError(file + ": every data asset needs a \"name\"");
      std::string name = (*a)["name"].get<std::string>();
      if (!a->contains("kind") || !(*a)["kind"].is_string())
        throw LoadError(file + ": asset " + excerptText(name) + " needs a \"kind\"");
      std::string kind = (*a)["kind"].get<std::string>();
      const TypeInfo* t = TypeRegistry::find(kind);
      if (!t || t->kind != TypeKind::Asset || !t->create)
        throw LoadError(file + ": asset " + excerptText(name) + ": unknown kind " + excerptText(kind));
      // Names are shared by all kinds of asset, because lookups go by name alone.
      if (assetByName_.count(name))
        throw LoadError(file + ": a data asset named " + excerptText(name) + " already exists");
      std::unique_ptr<Asset> made(static_cast<Asset*>(t->create()));
      made->setName(name);
      // assets_ owns the asset; the name map and toFill just point to it. Both take the pointer
      // before made is moved away.
      assetByName_[name] = made.get();
      toFill.push_back({made.get(), {file, a}});
      assets_.push_back(std::move(made));
    }
  }
  for (auto& [name, src] : sources_->templates) {
    // Made empty here and filled in place below, so that pointers taken in between stay right.
    templates_[name] = std::make_unique<ObjectTemplate>(name);
  }
  std::vector<std::function<void()>> afterFill;
  // A new parser for each asset keeps the "scene" of one from carrying over to the next.
  for (auto& [asset, src] : toFill) ContentParser(*this, src.first, &afterFill).parseAssetFields(*asset, *src.second);
  // By now every asset is filled, whatever order they refer to one another in.
  for (auto& check : afterFill) check();
  for (auto& [name, src] : sources_->templates)
    ContentParser(*this, src.file).parseTemplate(src.json, *templates_[name]);
  // An asset's own checks know its name, not the file it came from.
  for (auto& [asset, src] : toFill) {
    try {
      // Runs last, when the assets are filled and the templates built.
      asset->onAfterLoad();
    } catch (const LoadError& e) {
      throw LoadError(src.first + ": " + e.what());
    }
  }
}

// Unlike the parser's lookup, gives null for an unknown name and does not check the kind.
Asset* Content::findAsset(std::string_view name) const {
  auto it = assetByName_.find(name);
  return it == assetByName_.end() ? nullptr : it->second;
}

const ObjectTemplate* Content::findTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::string Content::templateFile(std::string_view name) const {
  auto it = sources_->templates.find(name);
  return it == sources_->templates.end() ? std::string() : it->second.file;
}

// Parses a scene on first use and keeps it. The tree is stored only after its anchors are
// resolved, so a scene that fails is not kept and is tried again on the next call.
const ObjectTemplate& Content::scene(const std::string& name) {
  auto done = scenes_.find(name);
  if (done != scenes_.end()) return *done->second;
  auto src = sources_->scenes.find(name);
  if (src == sources_->scenes.end())
    throw LoadError("no scene is named " + excerptText(name) + " (content/scenes/" + name + ".json)");
  auto tree = std::make_unique<ObjectTemplate>(name);
  ContentParser(*this, src->second.file).parseScene(src->second.json, *tree);
  if (auto a = anchors_.find(name); a != anchors_.end())
    ContentParser(*this, src->second.file).resolveAnchors(name, a->second, *tree);
  return *(scenes_[name] = std::move(tree));
}

// Says only that there is a file for the scene; it may still fail to parse.
bool Content::hasScene(const std::string& name) const { return sources_->scenes.count(name) > 0; }

const nlohmann::json& Content::project() const { return sources_->project; }

// Null if the world has no content.
Content* Content::of(const World& world) { return world.content() ? world.content()->as<Content>() : nullptr; }

void* Content::findInterface(Key key) { return key == keyOf<Content>() ? this : nullptr; }

std::vector<std::string> Content::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, s] : sources_->scenes) out.push_back(n);
  return out;
}

std::vector<std::string> Content::templateNames() const {
  std::vector<std::string> out;
  for (auto& [n, t] : templates_) out.push_back(n);
  return out;
}

// Parses the scenes not yet asked for, so that their faults show now. Stops at the first that
// throws.
void Content::checkScenes() {
  for (auto& n : sceneNames()) scene(n);
}

// objects must be in the order of the scene's tree, since the anchors hold indexes into it. The
// scene has to be parsed first: until then the indexes are -1 and the anchors are left as they
// are.
void Content::bindScene(std::string_view name, const std::vector<GameObject*>& objects) {
  auto it = anchors_.find(name);
  if (it == anchors_.end()) return;
  for (auto& a : it->second)
    if (a.index >= 0 && static_cast<size_t>(a.index) < objects.size()) a.anchor->object = objects[a.index];
}

// type() is virtual, so the fields are those of the asset's real kind and not just of the base.
SaveJson Content::assetToJson(const Asset& a) {
  return saveRecordFields(a.type(), static_cast<const void*>(&a));
}

bool Content::assetFromJson(Asset& a, const SaveJson& j) {
  return loadRecordFields(a.type(), static_cast<void*>(&a), j);
}

}  // namespace sw
