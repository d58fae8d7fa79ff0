// The day state on the shipped day 1 of every language, driven headless with
// the player's input from the date card to the goto: clicks through the
// dialogue, a select of each survivor, the peanuts given to Moko with "yes",
// and the judge. Once straight through and once saved and loaded again at
// every line, which must come to the same end.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/settings/settings.h"
#include "game/state/day/day.h"
#include "lib/fs.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "support/input.h"

using game::state::Day;
using platform::InputSnapshot;

namespace {

constexpr int kX = 960, kY = 900;  // the dialogue box
constexpr int kMaxUpdates = 20000;

InputSnapshot at() { return testsupport::At(kX, kY); }
InputSnapshot release() { return testsupport::Release(kX, kY); }
using testsupport::At;
using testsupport::Held;
using testsupport::Press;
using testsupport::Release;

// What the player does in this update, read from the state before it.
class Player {
 public:
  InputSnapshot Next(const Day& d) {
    ++tick_;
    if (d.IsIntro) return tick_ % 2 ? release() : at();
    if (d.Scripter.SelectState == game::scripter::Pending::Select) {
      // Each survivor with a branch, Moko first.
      for (const char* id : {"moko", "chio", "taki"})
        if (d.Scripter.IsTalkable(id)) {
          ++selects;
          return Release(game::resource::GetFace(id).Position);
        }
      return at();
    }
    const auto& peanuts = game::resource::GetItem("peanuts").Position;
    const auto& moko = game::resource::GetFace("moko").Position;
    switch (d.PickStatus()) {
      case game::state::PickStage::Choosing:
        // Completes the prompt, hovers the peanuts for one update, picks them up.
        if (d.Dialogue.IsLineFullyShown && d.Gift.DragAndDrop.Item != "peanuts") return At(peanuts);
        return Press(peanuts);
      case game::state::PickStage::Dragging: {
        if (!overMoko_) {
          overMoko_ = true;
          return Held(moko);
        }
        overMoko_ = false;
        return Release(moko);
      }
      case game::state::PickStage::Confirming: {
        ++gifts;
        return Press(game::layout::ConfirmOptions().at("yes"));
      }
      case game::state::PickStage::Confirmed:
        return at();
      default:
        break;
    }
    return tick_ % 2 ? release() : at();
  }

  int selects = 0, gifts = 0;

 private:
  int tick_ = 0;
  bool overMoko_ = false;
};

game::savedata::Data dayOne() {
  auto [data, st] = game::savedata::New();
  EXPECT_TRUE(st);
  data.Progress = {"day", "1"};
  return data;
}

class ShippedDayTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    platform::audio::NewManualContext(platform::audio::kSampleRate);
    lib::MountDirectory("");
  }
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = GetParam();
    game::settings::Current.Resolution = "1920x1080";
    ASSERT_TRUE(game::resource::Load(GetParam()));
  }
  void TearDown() override {
    game::resource::Reset();
  }

  // Plays day 1 to its end; with reloadEvery > 0 the day is saved and
  // loaded again each time that many more lines have become current. The
  // save data at the end.
  game::savedata::Data play(int reloadEvery, Player& player, int& updates) {
    auto data = dayOne();
    Day d;
    auto st = d.Load(data);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    int lines = 0, lastLine = -1;
    for (updates = 1; updates <= kMaxUpdates && !d.Destination(); ++updates) {
      const platform::InputSnapshot in = player.Next(d);
      auto up = d.Update(testsupport::FrameOf(in));
      EXPECT_TRUE(up) << (up ? "" : up.error().Text());
      if (d.Scripter.CurrentID() == lastLine) continue;
      lastLine = d.Scripter.CurrentID();
      if (reloadEvery && ++lines % reloadEvery == 0) {
        d.Save(data);
        d.QuickSave(data);
        d = Day{};
        st = d.Load(data);
        EXPECT_TRUE(st) << (st ? "" : st.error().Text());
        ++reloads;
      }
    }
    EXPECT_TRUE(d.Destination()) << "the day did not end";
    if (auto to = d.Destination()) {
      EXPECT_EQ(to->SceneName, "basic");
      EXPECT_EQ(to->ID, "chapter1");
    }
    d.Save(data);
    return data;
  }

  int reloads = 0;

  static void expectEnd(const game::savedata::Data& data) {
    // Moko got the peanuts (30 + 25, so the judge took her up) and lost two
    // health (the heavy quake and the judge's pinch); Taki one (the quake).
    EXPECT_EQ(*data.Survivors, (std::vector<game::savedata::Survivor>{
                                   {"rin", true, 10, 3}, {"moko", true, 55, 1}, {"chio", true, 28, 3}, {"taki", true, 26, 2}}));
    std::vector<std::string> gone;
    for (const auto& item : *data.Inventory)
      if (!item.IsPresent) gone.push_back(item.ID);
    // The rubber band went with Chio and came back with her.
    EXPECT_EQ(gone, (std::vector<std::string>{"stamp", "peanuts"}));
  }
};

}  // namespace

namespace game::savedata {
void PrintTo(const Survivor& s, std::ostream* os) {
  *os << "{" << s.ID << ", " << s.IsPresent << ", " << s.Appeal << ", " << s.Health << "}";
}
}  // namespace game::savedata

TEST_P(ShippedDayTest, StraightThrough) {
  Player player;
  int updates = 0;
  auto data = play(0, player, updates);
  expectEnd(data);
  EXPECT_EQ(player.selects, 2);
  EXPECT_EQ(player.gifts, 1);
  EXPECT_EQ(*data.KnownCharacters, (std::vector<std::string>{"rin", "debug", "chio", "taki"}));
}

TEST_P(ShippedDayTest, SavedAndLoadedOnTheWay) {
  Player player;
  int updates = 0;
  auto data = play(1, player, updates);
  expectEnd(data);
  EXPECT_EQ(player.selects, 2);
  EXPECT_GT(reloads, 60);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedDayTest, ::testing::Values("en", "ja", "zh-cn", "zh-tw"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });
