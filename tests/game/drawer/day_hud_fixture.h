#pragma once
// Day states for the footer, header and gift drawer tests: small day scripts
// over the shipped English catalogues and art, driven with recorded input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/state/day/day.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace dayhud {

using game::state::Day;
using platform::Color;
using platform::InputSnapshot;
using testsupport::RecordingScreen;

// A neutral place: the dialogue box, clear of every button and figure (1920x1080).
constexpr int kX = 960, kY = 900;

inline InputSnapshot at(int x = kX, int y = kY) {
  InputSnapshot in;
  in.cursorX = x;
  in.cursorY = y;
  return in;
}
inline InputSnapshot release(int x = kX, int y = kY) {
  auto in = at(x, y);
  in.left.released = true;
  return in;
}
inline InputSnapshot press(int x, int y) {
  auto in = at(x, y);
  in.left.pressed = true;
  in.left.duration = 1;
  return in;
}
inline InputSnapshot held(int x, int y) {
  auto in = at(x, y);
  in.left.duration = 2;
  return in;
}

struct Res {
  const char* name;
  int w, h;
};
inline constexpr Res k1920{"1920x1080", 1920, 1080};
inline constexpr Res k1280{"1280x720", 1280, 720};

class DayHudTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = "1920x1080";
    lib::MountDirectory("");
    ASSERT_TRUE(game::resource::Load("en"));
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
  }
  static void TearDownTestSuite() {
    game::resource::Reset();
    util::ResetUIText();
  }

  DayHudTest() { platform::SetInput({}); }
  ~DayHudTest() override {
    game::settings::Current.Resolution = "1920x1080";
    lib::MountDirectory("");
    platform::SetInput({});
  }

  static void resolution(const Res& r) { game::settings::Current.Resolution = r.name; }

  // Day 1 with the new-game survivors (only Rin known) and items.
  static game::savedata::Data newData() {
    game::savedata::Data d;
    d.Progress = {"day", "1"};
    d.Chapter = "prologue";
    d.PlayerCharacter = "rin";
    d.KnownCharacters = std::vector<std::string>{"rin"};
    d.Survivors = std::vector<game::savedata::Survivor>{
        {"rin", true, 10, 3}, {"moko", true, 30, 3}, {"chio", true, 28, 3}, {"taki", true, 26, 3}};
    std::vector<game::savedata::Item> items;
    for (const char* id : {"ipod", "napkin", "stamp", "cup", "koma", "tissue", "rubberband", "peanuts"})
      items.push_back({id, true});
    d.Inventory = items;
    return d;
  }

  Day load(const std::string& csv, const game::savedata::Data& data = newData()) {
    std::filesystem::create_directories("demo/scripts/prod/en");
    std::ofstream("demo/scripts/prod/en/day1.csv") << csv;
    lib::MountDirectory(std::filesystem::current_path().string());
    Day d;
    auto st = d.Load(data);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    // The script is read; the drawers load the shipped art.
    lib::MountDirectory("");
    return d;
  }
  static void step(Day& d, int n = 1, InputSnapshot in = at()) {
    for (int i = 0; i < n; ++i) {
      platform::SetInput(in);
      auto st = d.Update();
      ASSERT_TRUE(st) << st.error().Text();
    }
    platform::SetInput(at());
  }
  // Past the date card, then until the first line is fully shown.
  static void startDay(Day& d) {
    step(d, 1, release());
    step(d, 5);
    ASSERT_FALSE(d.IsIntro);
    reveal(d);
  }
  static void reveal(Day& d) {
    for (int i = 0; i < 300 && !d.Dialogue.IsLineFullyShown; ++i) step(d);
  }
  // Clicks until the current line says `text`, then waits until it is shown.
  static void clickTo(Day& d, const std::string& text) {
    for (int i = 0; i < 40; ++i) {
      const auto* say = d.Scripter.CurrentSay();
      if (say && say->Statement == text) {
        reveal(d);
        return;
      }
      step(d, 1, release());
    }
    FAIL() << "never reached: " << text;
  }

  // Draw calls with exactly this colour scale, in order.
  static std::vector<RecordingScreen::ImageCall> colored(const RecordingScreen& s, Color c) {
    std::vector<RecordingScreen::ImageCall> out;
    for (const auto& call : s.images)
      if (call.opts.color == c) out.push_back(call);
    return out;
  }
  static int countOf(const RecordingScreen& s, const platform::Image& img) {
    int n = 0;
    for (const auto& call : s.images)
      if (call.image == img.Data().get() && call.src == img.Bounds()) ++n;
    return n;
  }
  static const RecordingScreen::ImageCall* find(const RecordingScreen& s, const platform::Image& img) {
    for (const auto& call : s.images)
      if (call.image == img.Data().get() && call.src == img.Bounds()) return &call;
    return nullptr;
  }

  static Color speakerColor(const std::string& id) { return game::resource::GetSpeaker(id).Color.ToColor(); }

  testsupport::ScratchDir dir_;
};

}  // namespace dayhud
