/*
 * Reports changes in a running World by comparing it with what the previous trace saw. Each part
 * of trace keeps its own memory: the last time scale, a count of analytics events, play counts by
 * source, and page states by path. Use one PlayWatch for one run and call trace regularly, since a
 * page that opens and closes between two calls leaves no line.
 */
#include "platform/headless/PlayWatch.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/app/Analytics.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PageScroller.h"
#include "game/audio/MusicAudioManager.h"
#include "game/audio/SFXAudioManager.h"

namespace sw {

namespace {
// Goes through the text form of the event, so the data shown here is the same as in its JSON line.
nlohmann::ordered_json dataOf(const Analytics::Event& e) {
  return nlohmann::ordered_json::parse(Analytics::jsonLine(e))["data"];
}
}  // namespace

void PlayWatch::trace(World& world, std::ostream& out, const std::string& stamp) {
  if (world.timeScale() != timeScale_) {
    // Game time stands still while stopped: say how long the stop lasted in real time.
    double now = world.clock().unscaledTime();
    out << stamp << "time scale " << world.timeScale();
    // timeScale_ still holds the previous scale here, so this is the moment a stop ends;
    // stoppedAt_ was set when it began.
    if (timeScale_ == 0) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " after %.3f s stopped", now - stoppedAt_);
      out << buf;
    }
    out << "\n";
    if (world.timeScale() == 0) stoppedAt_ = now;
    timeScale_ = world.timeScale();
  }
  sounds(SFXAudioManager::instance.get(), "sound", out, stamp);
  sounds(MusicAudioManager::instance.get(), "music", out, stamp);
  if (auto* a = world.findSystem<Analytics>()) {
    const auto& events = a->events();
    // Events before analyticsSeen_ have been written already, so only the new tail is.
    for (size_t i = analyticsSeen_; i < events.size(); ++i)
      out << stamp << "analytics " << events[i].name << " " << dataOf(events[i]).dump() << "\n";
    analyticsSeen_ = events.size();
  }
  std::vector<Canvas*> canvases;
  world.findAll(canvases, true);
  for (Canvas* c : canvases) {
    GameObject& root = c->gameObject();
    for (Transform* t : root.transform().children()) {
      GameObject& page = t->gameObject();
      std::string path = root.name() + "/" + page.name();
      bool shown = page.activeInHierarchy();
      // A path seen for the first time is entered with its present state. On later calls a new
      // page is written only if it is shown, a known one whenever it changes.
      auto [it, added] = pages_.try_emplace(path, shown);
      if (!added && it->second == shown) continue;
      it->second = shown;
      // The pages a scene starts with are its layout, not news.
      if (!first_ && (!added || shown)) out << stamp << path << (shown ? " shown" : " hidden") << "\n";
    }
  }
  std::vector<PageScroller*> scrollers;
  world.findAll(scrollers);
  for (PageScroller* sc : scrollers) {
    std::string path = pathOf(sc->gameObject());
    auto [it, added] = scrollerPages_.try_emplace(path, -1);
    // A newly found scroller is written at once, even in the first trace, so the starting page is
    // on record.
    if (it->second == sc->currentPage() && !added) continue;
    it->second = sc->currentPage();
    out << stamp << path << " on page " << sc->currentPage() << "\n";
  }
  first_ = false;
}

std::string PlayWatch::pathOf(const GameObject& g) {
  std::string p = g.name();
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

void PlayWatch::sounds(SoundLibrary* library, const char* kind, std::ostream& out, const std::string& stamp) {
  if (!library) return;
  for (const Sound& s : library->sounds) {
    if (!s.source) continue;
    Heard& h = plays_[s.source];
    // The map is keyed by address, which a later source may reuse. The Ref then no longer matches,
    // and counting starts again at 0 so that none of the new source's plays are missed.
    if (h.source.get() != s.source) h = {s.source, 0};
    // Writes one line per play, so three starts since the last trace give three lines.
    for (uint32_t i = h.plays; i < s.source->plays(); ++i) out << stamp << kind << " " << s.name << "\n";
    h.plays = s.source->plays();
  }
}

nlohmann::ordered_json PlayWatch::analytics(World& world) {
  auto list = nlohmann::ordered_json::array();
  // Times are rounded to a millionth: 1.23456789 becomes 1.234568. Without an Analytics system the
  // list is empty.
  if (auto* a = world.findSystem<Analytics>())
    for (const auto& e : a->events())
      list.push_back({{"event", e.name}, {"time", std::round(e.time * 1e6) / 1e6}, {"data", dataOf(e)}});
  return list;
}

}  // namespace sw
