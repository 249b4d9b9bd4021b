/*
 * On start, gives one heart to a player who has none, if at least a full day has passed since the
 * recorded date.
 */
#include "game/meta/RewardHeartDaily.h"

#include <cstdio>

#include "engine/app/Preferences.h"
#include "engine/app/WallClock.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/IntVariable.h"
#include "game/meta/HeartStore.h"

namespace sw {

void RewardHeartDaily::onStart() {
  auto& prefs = world().system<Preferences>();
  if (hearts) HeartStore::load(world(), *hearts);
  std::string text = prefs.getString("dateLastHeartGiven");
  LocalDateTime now = world().system<WallClock>().now();
  if (!text.empty()) {
    auto stored = LocalDateTime::parse(text);
    if (!stored) {
      // Taken as a first run: today is recorded and no heart is given for it.
      Log::warning("hearts: the stored dateLastHeartGiven \"" + text + "\" cannot be read; today is recorded");
    } else {
      dateLastHeartGiven = *stored;
      // A clock at or before the stored date gives nothing and leaves that date in place.
      if (!(now > dateLastHeartGiven)) return;
      double days = now.daysSince(dateLastHeartGiven);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.7g", days);
      Log::info(buf);
      // The date is not moved on an early visit, so time adds up: visits 20 and 25 hours after it
      // give nothing, then pass.
      if (days < 1) return;
      if (hearts && hearts->Value == 0) {
        hearts->Value = 1;
        HeartStore::save(world(), *hearts);
      }
    }
  }
  // Reached on a first run, after an unreadable date, and after a full day even if the player
  // already had hearts.
  dateLastHeartGiven = now;
  prefs.setString("dateLastHeartGiven", now.toString());
}

SW_REGISTER(RewardHeartDaily, Behaviour) { t.field("hearts", &RewardHeartDaily::hearts).range(0, ranges::kCount).required(); }

}  // namespace sw
