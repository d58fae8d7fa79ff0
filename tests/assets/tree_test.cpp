// The shipped asset tree, read through the game's own toolkit: every frame
// folder loads, every character expression builds a sprite that runs, every
// cake offers the actions the game and the scripts use and each of them
// changes the picture, and the sizes the drawers scale by are the ones drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/cake/cake.h"
#include "game/util/animation.h"
#include "game/util/sprite.h"
#include "lib/fs.h"

namespace {

// Folders that hold single named pictures rather than a frame sequence.
const std::set<std::string> kPictureFolders = {
    "images/ui", "images/ui/day", "images/ui/menu", "images/ui/menu/active", "images/ui/menu/hover", "images/room",
    "images/room/display", "images/room/bubbles", "images/room/items", "images/room/sd", "images/title",
    "images/night/death"};

void walk(const std::string& dir, std::vector<std::string>& frameFolders) {
  auto entries = lib::ReadDir(dir);
  ASSERT_TRUE(entries) << entries.error().Text();
  bool hasPng = false;
  for (const auto& e : *entries) {
    if (e.isDir) {
      walk(dir + "/" + e.name, frameFolders);
    } else if (e.name.ends_with(".png")) {
      hasPng = true;
    }
  }
  bool characterRoot = dir.starts_with("images/characters/") && dir.find('/', 18) == std::string::npos;
  if (hasPng && !kPictureFolders.contains(dir) && !characterRoot) frameFolders.push_back(dir);
}

TEST(AssetTree, EveryFrameFolderLoadsWithFramesOfOneSize) {
  std::vector<std::string> folders;
  walk("images", folders);
  ASSERT_GT(folders.size(), 100u);
  for (const auto& dir : folders) {
    auto a = util::NewAnimation(dir, 3, true);
    ASSERT_TRUE(a) << dir << ": " << a.error().Text();
    const auto& frames = a->Frames();
    for (const auto& f : frames) {
      EXPECT_EQ(f.Image.Width(), frames[0].Image.Width()) << f.filename;
      EXPECT_EQ(f.Image.Height(), frames[0].Image.Height()) << f.filename;
    }
  }
}

struct Sized {
  const char* dir;
  int minFrames, maxFrames, w, h;
};

TEST(AssetTree, FixedFoldersHaveTheirCountsAndSizes) {
  const Sized cases[] = {
      {"images/ui/cursor/normal", 10, 10, 16, 16},    {"images/ui/cursor/mousedown", 2, 2, 16, 16},
      {"images/ui/cursor/mouseup", 4, 4, 16, 16},     {"images/effects/candidate/gray", 5, 99, 150, 50},
      {"images/effects/candidate/black", 5, 99, 120, 60}, {"images/effects/preface", 1, 99, 960, 540},
      {"images/room/footer/normal", 1, 99, 960, 540}, {"images/room/footer/opened", 1, 99, 960, 540},
      {"images/room/shift", 4, 4, 960, 642},          {"images/night/death/bg", 1, 99, 320, 180},
      {"images/night/death/mask", 2, 99, 320, 180},   {"images/title/gamelogo", 1, 99, 460, 160},
      {"images/faces/rin", 3, 99, 84, 44},            {"images/faces/moko", 3, 99, 84, 44},
      {"images/faces/taki", 3, 99, 84, 44},           {"images/faces/chio", 3, 99, 84, 44},
      {"images/cutins/eye", 1, 99, 260, 260},         {"images/cutins/peanut", 1, 99, 260, 260},
      {"images/intro/1", 1, 99, 320, 180},            {"images/intro/3-2", 1, 99, 320, 180},
      {"images/intro/7", 1, 99, 320, 180},
  };
  for (const auto& c : cases) {
    auto a = util::NewAnimation(c.dir, 2, true);
    ASSERT_TRUE(a) << c.dir << ": " << a.error().Text();
    EXPECT_GE(a->FrameCount(), c.minFrames) << c.dir;
    EXPECT_LE(a->FrameCount(), c.maxFrames) << c.dir;
    EXPECT_EQ(a->Current().Image.Width(), c.w) << c.dir;
    EXPECT_EQ(a->Current().Image.Height(), c.h) << c.dir;
  }
  // The "shift" interrupt plays its four phases with its own lengths.
  EXPECT_TRUE(util::NewFreeAnimation("images/room/shift", {60, 40, 40, 60}, false));
  for (const char* icon : {"backlog", "skip", "x", "left", "right"}) {
    auto i = util::NewIcon(icon);
    EXPECT_TRUE(i) << icon << ": " << i.error().Text();
  }
}

TEST(AssetTree, EveryCharacterExpressionRunsAsASprite) {
  auto characters = lib::ReadDir("images/characters");
  ASSERT_TRUE(characters);
  int sprites = 0;
  for (const auto& c : *characters) {
    auto entries = lib::ReadDir("images/characters/" + c.name);
    ASSERT_TRUE(entries);
    EXPECT_TRUE(lib::Exists("images/characters/" + c.name + "/line.png")) << c.name;
    for (const auto& e : *entries) {
      if (!e.isDir || e.name == "full" || e.name.ends_with("-mouth") || e.name.ends_with("-insane")) continue;
      auto s = util::NewSprite(c.name, e.name);
      ASSERT_TRUE(s) << c.name << "/" << e.name << ": " << s.error().Text();
      EXPECT_TRUE(s->HasMouth()) << c.name << "/" << e.name;
      // Past the one-shot, through two blink windows, talking, full and unhealthy.
      for (int t = 0; t < 320; t++) s->Update(t % 40 < 20, t / 110);
      EXPECT_EQ(s->Current.Width(), 400);
      EXPECT_EQ(s->Current.Height(), 360);
      sprites++;
    }
  }
  EXPECT_GE(sprites, 13);
}

// The variant each layer shows.
std::set<std::pair<std::string, std::string>> shown(const game::cake::Cake& k) {
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& l : k.Layers) {
    if (!l.CurrentName.empty()) out.insert({l.ID, l.CurrentName});
  }
  return out;
}

struct CakeCase {
  const char* name;
  std::vector<std::string> actions;
  int w, h;
};

TEST(AssetTree, EveryCakeActionSelectsVariantsThatChangeThePicture) {
  const CakeCase cases[] = {
      {"desk-down", {"idle", "study", "patapata", "nearhand", "tonton", "steam_1", "steam_2"}, 320, 180},
      {"desk-up",
       {"exp_normal-vocal", "exp_serious", "exp_serious-vocal", "exp_angry", "exp_angry-vocal", "exp_bored",
        "exp_bored-vocal", "gameover"},
       320, 180},
      {"open",
       {"exp-smile-shut", "exp-serious-shut", "exp-smile-vocal", "exp-serious-vocal", "pose-pick", "pose-pinch-moko",
        "pose-covermouth", "pose-wipehands", "int-lick", "int-squeeze", "int-eat"},
       320, 240},
      {"prologue", {"wake-up", "sleep", "question", "exclamation", "look-around", "nod", "worry", "meta_hand"}, 320,
       180},
      {"title", {"study", "shut-normal", "shut-smile", "sigh"}, 320, 180},
  };
  for (const auto& c : cases) {
    auto cake = game::cake::Load(c.name);
    ASSERT_TRUE(cake) << c.name << ": " << cake.error().Text();
    auto plain = *cake;
    ASSERT_TRUE(plain.Update({"default"}, 1)) << c.name;
    auto base = plain.drawList();
    ASSERT_FALSE(base.empty()) << c.name;
    for (const auto& l : base) {
      EXPECT_EQ(l.image->Width(), c.w) << c.name;
      EXPECT_EQ(l.image->Height(), c.h) << c.name;
    }
    for (const auto& action : c.actions) {
      auto k = *cake;
      // Run a while: non-looping variants reach and hold their last frame.
      for (int t = 0; t < 400; t++) {
        auto st = k.Update({"default", action}, 1);
        ASSERT_TRUE(st) << c.name << " " << action << ": " << st.error().Text();
      }
      EXPECT_NE(shown(k), shown(plain)) << c.name << ": action " << action << " changes nothing";
    }
    // Every action of the file, not only those the game names, loads.
    for (const auto& a : cake->Actions) {
      auto k = *cake;
      EXPECT_TRUE(k.Update({"default", a.ID}, 4)) << c.name << " " << a.ID;
    }
  }
}

}  // namespace
