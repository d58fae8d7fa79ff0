/*
 * Exercises cake loading and animation. Load decodes config.json from a mounted directory into
 * layers, variants and actions without reading any images. Update applies a list of action names,
 * picks one variant per layer and loads that variant's frames when it is first chosen. drawList
 * then orders the chosen images by each variant's Order. Each mounted frame has its own red value
 * at pixel (0,0), so reds() turns a draw list into a sequence that can be compared. Frame counters
 * advance with the speed passed to Update and start again when a variant stops being current.
 */
#include "game/cake/cake.h"

#include <gtest/gtest.h>

#include "support/assets.h"
#include "support/recording_screen.h"

namespace {

using testsupport::MountedDir;

// A cake "t" with reds per variant: bg 10, body normal 20, body eat 30-32,
// eyes 40, mouth normal 50, serious-shut 60, smile-vocal 70-71, fx 80. The
// "ghost" layer's variant has no folder.
const char* kConfig = R"({
  "Layers": [
    {"ID": "bg", "Variants": [{"ID": "normal"}]},
    {"ID": "ghost", "Variants": [{"ID": "gone", "Order": 9}]},
    {"ID": "body", "Variants": [{"ID": "normal", "Order": 1},
                                {"ID": "eat", "Order": 1, "Speed": 3, "IsLoop": false}]},
    {"ID": "eyes", "Variants": [{"ID": "normal", "Order": 3}]},
    {"ID": "mouth", "Variants": [{"ID": "normal", "Order": 2}, {"ID": "serious-shut", "Order": 2},
                                 {"ID": "smile-vocal", "Order": 2, "Speed": 4, "IsLoop": true}]},
    {"ID": "fx", "Variants": [{"ID": "a", "Order": 2, "Comment": "ignored"}]}
  ],
  "Actions": [
    {"ID": "default", "Variants": {"bg": "normal", "body": "normal", "eyes": "normal", "mouth": "normal",
                                   "face": "normal"}},
    {"ID": "exp-serious-shut", "Variants": {"mouth": "serious-shut"}},
    {"ID": "exp-smile-vocal", "Variants": {"mouth": "smile-vocal"}},
    {"ID": "int-eat", "Variants": {"body": "eat"}},
    {"ID": "fx", "Variants": {"fx": "a"}},
    {"ID": "broken", "Variants": {"ghost": "gone"}},
    {"ID": "blind", "Variants": {"eyes": "nope"}}
  ]
})";

// Mounts the config and one frame folder per variant except ghost/gone, so any action that selects
// that variant makes loading fail.
struct CakeFixture : ::testing::Test {
  CakeFixture() {
    m.Text("images/cakes/t/config.json", kConfig);
    m.Frames("images/cakes/t/bg/normal", "bg_normal", 1, 10);
    m.Frames("images/cakes/t/body/normal", "body_normal", 1, 20);
    m.Frames("images/cakes/t/body/eat", "body_eat", 3, 30);
    m.Frames("images/cakes/t/eyes/normal", "eyes_normal", 1, 40);
    m.Frames("images/cakes/t/mouth/normal", "mouth_normal", 1, 50);
    m.Frames("images/cakes/t/mouth/serious-shut", "mouth_serious", 1, 60);
    m.Frames("images/cakes/t/mouth/smile-vocal", "mouth_smile", 2, 70);
    m.Frames("images/cakes/t/fx/a", "fx", 1, 80);
  }
  // Each call decodes a new Cake, so a case that needs untouched counters and unloaded animations
  // calls it again.
  game::cake::Cake load() {
    auto c = game::cake::Load("t");
    EXPECT_TRUE(c) << c.error().Text();
    return *c;
  }
  // Reads the red at (0,0) of each image in draw order; with the fixture's colours, {10, 20, 50,
  // 40} reads as bg, body, mouth, eyes.
  static std::vector<int> reds(const game::cake::Cake& c) {
    std::vector<int> out;
    for (const auto& e : c.drawList()) out.push_back(platform::R(e.image->PixelAt(0, 0)));
    return out;
  }
  // Throws rather than returning a dangling reference, so a missing ID fails the test through an
  // exception.
  static const game::cake::Layer& layer(const game::cake::Cake& c, const std::string& id) {
    for (const auto& l : c.Layers)
      if (l.ID == id) return l;
    throw std::runtime_error("no layer " + id);
  }
  MountedDir m;
};

TEST_F(CakeFixture, LoadDecodesWithoutImages) {
  auto c = load();
  EXPECT_EQ(c.Name, "t");
  ASSERT_EQ(c.Layers.size(), 6u);
  const auto& eat = layer(c, "body").Variants[1];
  EXPECT_EQ(eat.ID, "eat");
  EXPECT_EQ(eat.Speed, 3);
  EXPECT_FALSE(eat.IsLoop);
  const auto& bg = layer(c, "bg").Variants[0];
  EXPECT_EQ(std::make_tuple(bg.Order, bg.Speed, bg.IsLoop), std::make_tuple(0, 0, false));
  // Not even the variants named by the default action have frames yet; only Update loads them.
  for (const auto& l : c.Layers)
    for (const auto& v : l.Variants) EXPECT_FALSE(v.animation) << l.ID << "/" << v.ID;
  EXPECT_EQ(c.Actions.size(), 7u);
  // The action keeps its entry for face even though no layer has that ID.
  EXPECT_EQ(c.Actions[0].Variants.at("face"), "normal");
}

// For each layer, the action that comes later in the file's Actions list wins, whatever order the
// commands arrive in: exp-serious-shut (second) beats default (first), and exp-smile-vocal (third)
// beats both. Unknown names are skipped, and a layer that no command sets is not drawn.
TEST_F(CakeFixture, ActionPriorityFollowsTheFile) {
  struct Case {
    std::vector<std::string> cmds;
    std::vector<int> want;
    const char* mouth;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{"default"}, {10, 20, 50, 40}, "normal"},
      {{"default", "exp-serious-shut"}, {10, 20, 60, 40}, "serious-shut"},
      {{"exp-serious-shut", "default"}, {10, 20, 60, 40}, "serious-shut"},
      {{"exp-smile-vocal", "default", "default"}, {10, 20, 70, 40}, "smile-vocal"},
      {{"exp-smile-vocal", "exp-serious-shut", "default"}, {10, 20, 70, 40}, "smile-vocal"},
      {{"default", "unknown-action"}, {10, 20, 50, 40}, "normal"},
      {{"default", "blind"}, {10, 20, 50}, "normal"},  // a variant the layer lacks draws nothing
      {{"exp-serious-shut"}, {60}, "serious-shut"},
  };
  // The expected lists follow variant Order (bg 0, body 1, mouth 2, eyes 3), not the order of the
  // layers in the file.
  for (const auto& c : cases) {
    auto cake = load();
    auto st = cake.Update(c.cmds, 1);
    ASSERT_TRUE(st) << st.error().Text();
    EXPECT_EQ(reds(cake), c.want) << ::testing::PrintToString(c.cmds);
    // When no command chooses the mouth, both CurrentName and Current().ID are empty.
    EXPECT_EQ(layer(cake, "mouth").CurrentName, c.mouth);
    EXPECT_EQ(layer(cake, "mouth").Current().ID, c.mouth);
  }
  auto cake = load();
  ASSERT_TRUE(cake.Update({"default", "exp-serious-shut"}, 1));
  // CausedBy names the action that won each layer.
  EXPECT_EQ(layer(cake, "mouth").CausedBy, "exp-serious-shut");
  EXPECT_EQ(layer(cake, "eyes").CausedBy, "default");
}

// fx and mouth both have Order 2, so they keep the file's layer order: mouth (50) before fx (80),
// between body and eyes.
TEST_F(CakeFixture, EqualOrdersKeepLayersOrder) {
  auto cake = load();
  ASSERT_TRUE(cake.Update({"default", "fx"}, 1));
  EXPECT_EQ(reds(cake), (std::vector<int>{10, 20, 50, 80, 40}));

  testsupport::RecordingScreen screen;
  platform::DrawOptions opts;
  // Draw must pass the caller's geometry to every image, so each recorded call is checked for x
  // offset 7 and scale 3.
  opts.geo.Scale(3, 3).Translate(7, 9);
  cake.Draw(screen, opts);
  auto list = cake.drawList();
  ASSERT_EQ(screen.images.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The screen receives the draw list's own image data, in the same order.
    EXPECT_EQ(screen.images[i].image, list[i].image->Data().get());
    EXPECT_EQ(screen.images[i].opts.geo.tx, 7);
    EXPECT_EQ(screen.images[i].opts.geo.sx, 3);
  }
}

// With variant Speed 3 and an update speed of 1, the eat frame steps on the third and sixth calls.
TEST_F(CakeFixture, ReselectedVariantRestarts) {
  auto cake = load();
  const std::vector<std::string> eat = {"default", "int-eat"}, plain = {"default"};
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(cake.Update(eat, 1));
    frames.push_back(layer(cake, "body").Current().FrameNo());
  }
  // Not looping: holds its last frame while it stays selected.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2}));
  // Red 32 is the third eat frame, drawn in the body slot at index 1.
  EXPECT_EQ(reds(cake)[1], 32);

  ASSERT_TRUE(cake.Update(plain, 1));
  EXPECT_EQ(layer(cake, "body").Variants[1].FrameNo(), 0);  // rewound while not current
  EXPECT_EQ(reds(cake)[1], 20);

  // Selecting eat again gives the same 0, 0, 1 start, which shows the counter began again instead
  // of carrying on.
  frames.clear();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(cake.Update(eat, 1));
    frames.push_back(layer(cake, "body").Current().FrameNo());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1}));
}

// Traced for the two-frame smile-vocal (Speed 4): at update speed 4 it steps on every call, and at
// update speed 1 it steps on the fourth and eighth calls, the eighth wrapping back to 0 because
// the variant loops.
TEST_F(CakeFixture, SpeedAddsTicks) {
  const std::vector<std::string> cmds = {"default", "exp-smile-vocal"};
  for (int speed : {4, 1}) {
    auto cake = load();
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(cake.Update(cmds, speed));
      frames.push_back(layer(cake, "mouth").Current().FrameNo());
    }
    // A speed-4 variant: one frame per call at 4, every fourth call at 1.
    std::vector<int> want =
        speed == 4 ? std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0} : std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(frames, want) << "speed " << speed;
  }
}

// Frames load only for variants that Update chooses. A variant whose folder is missing makes
// Update fail with the variant, the layer and the path in the message. Layers listed before the
// failing layer are already loaded at that point.
TEST_F(CakeFixture, LazyLoadingAndMissingVariant) {
  auto cake = load();
  ASSERT_TRUE(cake.Update({"default"}, 1));
  EXPECT_TRUE(layer(cake, "bg").Variants[0].animation);
  EXPECT_FALSE(layer(cake, "body").Variants[1].animation);  // never shown
  EXPECT_FALSE(layer(cake, "ghost").Variants[0].animation);

  auto fresh = load();
  auto st = fresh.Update({"default", "broken"}, 1);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(),
            "failed to load variant gone of layer ghost: directory or file not found: images/cakes/t/ghost/gone");
  EXPECT_TRUE(layer(fresh, "bg").Variants[0].animation);
  EXPECT_FALSE(layer(fresh, "body").Variants[0].animation);  // after the failing layer
}

// Member names match whatever their letter case, null is treated as absent (Speed 0, and a null
// variant becomes one with an empty ID), and unknown members such as extra and Other are ignored.
TEST(CakeDecodeTest, Members) {
  auto c = game::cake::Decode(R"({"layers": [{"id": "a", "variants": [{"id": "x", "order": 2, "speed": null,
    "isloop": true, "extra": [1]}, null]}], "Actions": [{"ID": "go", "Variants": {"a": "x"}}], "Other": 1})");
  ASSERT_TRUE(c) << c.error().Text();
  ASSERT_EQ(c->Layers.size(), 1u);
  ASSERT_EQ(c->Layers[0].Variants.size(), 2u);
  const auto& v = c->Layers[0].Variants[0];
  EXPECT_EQ(std::make_tuple(v.ID, v.Order, v.Speed, v.IsLoop), std::make_tuple(std::string("x"), 2, 0, true));
  EXPECT_EQ(c->Layers[0].Variants[1].ID, "");
  EXPECT_EQ(c->Actions[0].Variants.at("a"), "x");

  EXPECT_TRUE(game::cake::Decode("{}"));
  // Rejected inputs: truncated JSON, a top level that is not an object, Layers that is not an
  // array, a string or fractional Order, and an action variant that is not a string.
  for (const char* bad : {"{", "[]", R"({"Layers": {}})", R"({"Layers": [{"Variants": [{"Order": "1"}]}]})",
                          R"({"Layers": [{"Variants": [{"Order": 1.5}]}]})",
                          R"({"Actions": [{"Variants": {"a": 3}}]})"})
    EXPECT_FALSE(game::cake::Decode(bad)) << bad;
}

// Load reads demo/images/cakes/<name>/config.json. A missing file is reported with its path, and
// broken JSON with the decoder's message.
TEST(CakeLoadTest, Errors) {
  MountedDir m;
  EXPECT_EQ(game::cake::Load("none").error().Text(), "open demo/images/cakes/none/config.json: file does not exist");
  m.Text("images/cakes/bad/config.json", "{\"Layers\": [");
  auto bad = game::cake::Load("bad");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().Text(), "invalid JSON: the text ends early");
}

}  // namespace
