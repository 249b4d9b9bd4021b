/*
 * Runs the headless checks over loaded content and gathers their findings into one report.
 */
#include "platform/headless/ContentCheck.h"

#include "engine/content/Content.h"
#include "platform/headless/BuildCheck.h"
#include "platform/headless/ProgressCheck.h"
#include "platform/headless/RangedShotCheck.h"
#include "platform/headless/SceneNameCheck.h"
#include "platform/headless/SpawnCheck.h"
#include "platform/headless/SquareClearanceCheck.h"
#include "platform/headless/TowerHealthCheck.h"
#include "platform/headless/TowerVolumeCheck.h"

namespace sw {

ContentCheck::Report ContentCheck::run(Content& content) {
  // This comes first because it throws on a scene that does not parse, before the checks build
  // any.
  content.checkScenes();
  Report r;
  for (auto* check : {&TowerVolumeCheck::warnings, &TowerHealthCheck::warnings, &RangedShotCheck::warnings,
                      &BuildCheck::warnings, &SquareClearanceCheck::warnings, &ProgressCheck::warnings})
    for (auto& w : check(content)) r.warnings.push_back(std::move(w));
  // This assignment replaces the whole list, so it has to stand before the errors that are
  // appended.
  r.errors = SpawnCheck::errors(content);
  for (auto& e : SceneNameCheck::errors(content)) r.errors.push_back(std::move(e));
  return r;
}

}  // namespace sw
