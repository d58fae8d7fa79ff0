// The progress text of a save slot on the save and load pages.
#include "game/util/uitext.h"
#include "game/windowdrawer/menudrawer/menudrawer.h"

namespace game::menudrawer {

std::string Menu::formatMessageFromProgress(const savedata::Progress& obj) {
  // A story scene's id names a script ("prologue"), not a day: it reads as
  // the story's own title, or as "Story" when the texts have none for it.
  if (obj.SceneName == "basic") {
    const auto& story = util::GetLocalizedText("menu", "story_" + obj.SceneID);
    return story.empty() ? util::GetLocalizedText("menu", "scene_basic") : story;
  }
  std::string name = util::GetLocalizedText("menu", "scene_" + obj.SceneName);
  // A scene without a text of its own still shows where the slot resumes.
  if (name.empty()) name = obj.SceneName;
  if (obj.SceneID.empty()) return name;
  auto text = util::ExpandText(util::GetLocalizedText("menu", "progress_format"),
                               {{"date", obj.SceneID}, {"scene", name}});
  if (!text) util::Panic(text.error().Text());
  return *text;
}

}  // namespace game::menudrawer
