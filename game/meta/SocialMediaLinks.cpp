/*
 * Asks the app to open the address held in the url field each time OpenURL is called.
 */
#include "game/meta/SocialMediaLinks.h"

#include "engine/app/App.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

void SocialMediaLinks::OpenURL() { world().system<App>().openUrl(url); }

SW_REGISTER(SocialMediaLinks, Behaviour) {
  t.field("url", &SocialMediaLinks::url);
  t.method("OpenURL", &SocialMediaLinks::OpenURL);
}

}  // namespace sw
