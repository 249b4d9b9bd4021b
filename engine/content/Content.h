#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/FieldType.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneAnchor.h"
#include "engine/scene/SceneSource.h"

namespace sw {

class World;

// The game's level data, loaded from JSON: the project settings (project.json), data assets
// (assets/**.json), object templates (templates/**.json) and scenes (scenes/NAME.json).
// Loading either succeeds whole or throws one LoadError that names the file, the object path and
// the field; nothing is half-loaded. Assets live as long as the Content and outlive scenes.
class Content : public SceneSource {
 public:
  ~Content() override;

  static std::unique_ptr<Content> loadDirectory(const std::string& dir);
  // The same from in-memory files (path relative to the content folder -> JSON text).
  static std::unique_ptr<Content> fromFiles(const std::map<std::string, std::string>& files);

  Asset* findAsset(std::string_view name) const;
  template <class A>
  A* asset(std::string_view name) const {
    Asset* a = findAsset(name);
    return (a && a->type().isA(A::staticType())) ? static_cast<A*>(a) : nullptr;
  }
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }
  const ObjectTemplate* findTemplate(std::string_view name) const;
  // The file a template was read from, as the content folder was given; empty for no such template.
  std::string templateFile(std::string_view name) const;

  // Parses a scene the first time it is asked for; throws LoadError for bad data.
  const ObjectTemplate& scene(const std::string& name) override;
  bool hasScene(const std::string& name) const;
  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;
  // Parses every scene; throws the first fault found.
  void checkScenes();
  // Points the data assets' references into scene `name` at its objects, just built (in tree
  // order); they read as nothing again once those objects are gone.
  void bindScene(std::string_view name, const std::vector<GameObject*>& objects) override;

  const LayerTable& layers() const override { return layers_; }
  const nlohmann::json& project() const;
  // The content that `world` loads its scenes from; null when it has none, or another kind.
  static Content* of(const World& world);

  // An asset's designer-visible fields as JSON (declaration order), and back: each member present
  // replaces the field of that name; fields without a member keep their values.
  static SaveJson assetToJson(const Asset& a);
  static bool assetFromJson(Asset& a, const SaveJson& j);

 private:
  friend class ContentParser;
  Content();
  void* findInterface(Key key) override;
  void readProject(const std::string& file, const std::string& text);
  void loadAll(const std::map<std::string, std::string>& files, const std::string& root);

  // The files' parsed JSON, kept for what is parsed later (scenes) and for templates' instances.
  struct Sources;
  std::unique_ptr<Sources> sources_;
  LayerTable layers_;
  std::vector<std::string> tags_;
  std::vector<std::unique_ptr<Asset>> assets_;
  std::map<std::string, Asset*, std::less<>> assetByName_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> scenes_;
  // References from data assets into scenes, by scene: checked when the scene is parsed, filled
  // each time it is built.
  struct Anchored {
    std::string where;  // file, asset and field, for reports
    std::string path;
    int index = -1;  // in the scene's tree, once parsed
    std::shared_ptr<SceneAnchor> anchor;
  };
  std::map<std::string, std::vector<Anchored>, std::less<>> anchors_;
};

}  // namespace sw
