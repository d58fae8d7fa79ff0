#pragma once
// Day states for the footer, header and gift drawer tests: small day scripts
// over the shipped English catalogues and art (a tree of linked shipped
// files), driven with recorded input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/state/day/day.h"
#include "game/util/uitext.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/day.h"
#include "support/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace dayhud {

using game::state::Day;
using platform::Color;
using platform::InputSnapshot;
using testsupport::RecordingScreen;

// A neutral place: the dialogue box, clear of every button and figure (1920x1080).
constexpr int kX = 960, kY = 900;

inline InputSnapshot at(int x = kX, int y = kY) { return testsupport::At(x, y); }
inline InputSnapshot release(int x = kX, int y = kY) { return testsupport::Release(x, y); }
using testsupport::Held;
using testsupport::Press;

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
    tree = new testsupport::MountedDir();
    tree->ShippedFiles();
    ASSERT_TRUE(game::resource::Load("en"));
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
  }
  static void TearDownTestSuite() {
    game::resource::Reset();
    util::ResetUIText();
    delete tree;
    tree = nullptr;
  }

  ~DayHudTest() override {
    game::settings::Current.Resolution = "1920x1080";
  }

  static void resolution(const Res& r) { game::settings::Current.Resolution = r.name; }

  static game::savedata::Data newData() { return testsupport::DayNewGame(); }

  Day load(const std::string& csv, const game::savedata::Data& data = newData()) {
    tree->Text("scripts/prod/en/day1.csv", csv);
    Day d;
    auto st = d.Load(data);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return d;
  }
  static void step(Day& d, int n = 1, InputSnapshot in = at()) {
    for (int i = 0; i < n; ++i) {
      auto st = d.Update(testsupport::FrameOf(in));
      ASSERT_TRUE(st) << st.error().Text();
    }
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

  // Every shipped file linked, so a test can write its own day script or
  // hide one file; the drawers load the shipped art from it.
  static inline testsupport::MountedDir* tree = nullptr;

  // What the drawers under test see of the update: the cursor (a neutral
  // place unless a test moves it) and the settings.
  InputSnapshot in = at();
  game::frame::Frame thisUpdate() const { return testsupport::FrameOf(in); }
};

}  // namespace dayhud
