/*
 * Supplies the recorder's shared note list and reflected methods, a ready-made call to it, and the
 * JSON files of a small level.
 */
#include "GameFixture.h"

#include "engine/content/ResponseList.h"

namespace sw::test {

// One list for all recorders, created on first use; it outlives each world, and nothing here
// empties it between tests.
std::vector<std::string>& Recorder::notes() {
  static std::vector<std::string> n;
  return n;
}

SW_REGISTER(Recorder, Behaviour) {
  t.method("Note", &Recorder::Note);
  t.method("DisableSelf", &Recorder::DisableSelf);
}

ResponseList::Call noteCall(Recorder& rec, const std::string& text) {
  ResponseList::Call c;
  c.object = &rec.gameObject();
  c.behaviour = &rec;
  // Found by name and argument kind, so it relies on the registration above.
  c.method = Recorder::staticType().findMethod("Note", ArgKind::String);
  c.arg.kind = ArgKind::String;
  c.arg.s = text;
  return c;
}

// The pieces are joined as plain text. extraAssets gets its leading comma only when it is not
// empty, but the fixed scene entries already end in a comma, so objects must hold at least one
// entry.
std::map<std::string, std::string> smallLevel(const std::string& extraAssets, const std::string& objects,
                                              int walkers, float souls) {
  return {
      {"project.json", R"({"tags": ["SpawnPoints", "Walker"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "NextWave", "kind": "IntVariable", "Value": 0},
        {"name": "ActiveEnemies", "kind": "FloatVariable", "Value": 0},
        {"name": "Souls", "kind": "FloatVariable", "Value": )" + std::to_string(souls) + R"(},
        {"name": "Invincible", "kind": "BoolVariable"},
        {"name": "UpdateCurrency", "kind": "GameEvent"})" +
                                (extraAssets.empty() ? "" : ",\n" + extraAssets) + "]}"},
      {"templates/Walker.json", R"({"name": "Walker", "tag": "Walker"})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Reset", "components": [{"type": "ResetSO", "ActiveEnemies": "ActiveEnemies", "nextWave": "NextWave",
          "playerInGameCurrency": "Souls", "isPlayerInvincible": "Invincible", "UpdateCurrency": "UpdateCurrency"}]},
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": )" +
                                std::to_string(walkers) + R"(, "_objectToPool": "Walker"}]}]},
        {"name": "Spawn", "tag": "SpawnPoints"},
)" + objects + "]}"},
  };
}

}  // namespace sw::test
