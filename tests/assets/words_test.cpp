// Pictures that hold words: the content author lists them in the art
// generators' manifest ("words"), and every language reads them in its own
// words. A missing version is shown in English, so the check names each one.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/util/animation.h"
#include "lib/fs.h"

namespace {

const std::vector<std::string> kOtherLangs = {"ja", "zh-cn", "zh-tw"};

nlohmann::json manifestWords() {
  std::ifstream in(std::string(YORIE_SOURCE_DIR) + "/tools/assetgen/manifest.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str()).at("words");
}

// Frame count and size of the first frame, so a language's version can be
// told to stand where the English one does.
struct Shape {
  std::size_t frames = 0;
  int w = 0, h = 0;
  bool operator==(const Shape&) const = default;
};

Shape shapeOf(const std::string& picture) {
  std::vector<std::string> files = {picture};
  if (!picture.ends_with(".png")) {
    auto listed = util::ListFrames(picture);
    if (!listed) return {};
    files = *listed;
  }
  auto img = util::LoadImage(files.front());
  if (!img) return {};
  return {files.size(), img->Width(), img->Height()};
}

TEST(PicturesWithWords, EveryLanguageHasItsOwnVersion) {
  const auto words = manifestWords();
  ASSERT_FALSE(words.at("translated").empty());
  for (const auto& [picture, what] : words.at("translated").items()) {
    EXPECT_TRUE(lib::Exists(picture) || lib::IsDir(picture)) << picture << " is listed but not in the tree";
    const std::string english = util::LocalizedPicture(picture, "en");
    for (const auto& lang : kOtherLangs) {
      const std::string own = util::LocalizedPicture(picture, lang, "(none)");
      if (own == "(none)") {
        ADD_FAILURE() << lang << ": " << picture << " holds words (" << what.get<std::string>()
                      << ") and has no " << lang << " version";
        continue;
      }
      if (english != picture) continue;  // every language in its own folder: nothing to line up with
      const Shape a = shapeOf(english), b = shapeOf(own);
      EXPECT_EQ(b.frames, a.frames) << own << " frames";
      EXPECT_EQ(b.w, a.w) << own << " width";
      EXPECT_EQ(b.h, a.h) << own << " height";
    }
  }
  for (const auto& [picture, what] : words.at("names").items())
    EXPECT_TRUE(lib::Exists(picture) || lib::IsDir(picture)) << picture << " is listed but not in the tree";
}

}  // namespace
