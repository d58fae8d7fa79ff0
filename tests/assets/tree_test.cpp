// The shipped asset tree, read through the game's own toolkit: every frame
// folder loads, every character expression builds a sprite that runs, every
// cake offers the actions the game and the scripts use and each of them
// changes the picture, the sizes the drawers scale by are the ones drawn, the
// window panels hide what is behind them and the fixed text colours read on
// the art behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/cake/cake.h"
#include "game/drawer/text.h"
#include "game/layout/day/layout.h"
#include "game/layout/night/night.h"
#include "game/resource/resource.h"
#include "game/layout/title/title.h"
#include "game/settings/settings.h"
#include "game/util/animation.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/sprite.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/headless/soft_screen.h"
#include "support/fit.h"
#include "support/contrast.h"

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
  // A language's own versions of the single pictures of a picture folder.
  const auto slash = dir.rfind('/');
  const std::string leaf = dir.substr(slash + 1);
  bool languageFolder = kPictureFolders.contains(dir.substr(0, slash)) &&
                        (leaf == "en" || leaf == "ja" || leaf == "zh-cn" || leaf == "zh-tw");
  if (hasPng && !kPictureFolders.contains(dir) && !characterRoot && !languageFolder) frameFolders.push_back(dir);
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
       320, 240},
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

// The menu panel, the confirmation box, the item tooltip, the gift's result
// and the history cover what lies behind them: every pixel is opaque but the
// 2 x 2 cut of each corner.
TEST(AssetTree, WindowPanelsAreOpaque) {
  for (const char* path : {"images/ui/menu/background.png", "images/ui/confirm.png", "images/ui/popup.png",
                           "images/ui/result.png", "images/ui/backlog_bg.png"}) {
    auto img = util::LoadImage(path);
    ASSERT_TRUE(img) << path << ": " << img.error().Text();
    int w = img->Width(), h = img->Height(), seeThrough = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
        if (!corner && platform::A(img->PixelAt(x, y)) != 255) ++seeThrough;
      }
    EXPECT_EQ(seeThrough, 0) << path;
  }
}

// Contrast of the texts whose colours the screens fix, measured as the
// WCAG ratio of relative luminances between the text colour and each pixel of
// the art under the text's box (one art pixel of margin), at 1280x720.
namespace contrast {

struct RGB {
  int r, g, b;
};

double luminance(RGB c) { return testsupport::contrast::Luminance(c.r, c.g, c.b); }
using testsupport::contrast::Ratio;

// Pictures drawn one over the other, each at a whole-pixel offset in the
// coordinates of the first (the art grid the screen magnifies).
struct Layer {
  const platform::Image* image;
  int x = 0, y = 0;
};
struct Stack {
  std::vector<Layer> layers;
  double scale = 1;       // screen pixels per art pixel
  double originX = 0, originY = 0;  // screen position of the first layer

  int width() const { return layers.front().image->Width(); }
  int height() const { return layers.front().image->Height(); }
  // Straight-alpha "over" in 8-bit sRGB, as the renderer blends; the second
  // value is the coverage.
  std::pair<RGB, int> pixel(int x, int y) const {
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto& l : layers) {
      int lx = x - l.x, ly = y - l.y;
      if (lx < 0 || ly < 0 || lx >= l.image->Width() || ly >= l.image->Height()) continue;
      auto p = l.image->PixelAt(lx, ly);
      double sa = platform::A(p) / 255.0;
      r = platform::R(p) * sa + r * (1 - sa);
      g = platform::G(p) * sa + g * (1 - sa);
      b = platform::B(p) * sa + b * (1 - sa);
      a = sa + a * (1 - sa);
    }
    return {{static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)), static_cast<int>(std::lround(b))},
            static_cast<int>(std::lround(a * 255))};
  }
};

// A text's box in screen pixels and the colours it can be drawn in.
struct Spot {
  std::string what;
  double left, top, right, bottom;
  std::vector<RGB> colours;
};

// Box of a text drawn at (x, y) with the given size class and alignment.
Spot place(std::string what, const platform::Face& face, const std::string& text, int size, double x, double y,
           platform::Align h, platform::Align v, std::vector<RGB> colours) {
  double s = util::fontutil::Scale(size);
  auto [w, ht] = face.Measure(text, util::fontutil::Option(size).lineSpacing);
  w *= s;
  ht *= s;
  double left = h == platform::Align::Start ? x : h == platform::Align::Center ? x - w / 2 : x - w;
  double top = v == platform::Align::Start ? y : v == platform::Align::Center ? y - ht / 2 : y - ht;
  return {std::move(what), left, top, left + w, top + ht, std::move(colours)};
}

// The worst ratio of colour c over the spot's art pixels, and where it is;
// also counts pixels that are not opaque (the art must hold the text alone).
struct Worst {
  double ratio = 1e9;
  int x = -1, y = -1;
  RGB art{};
  int translucent = 0;
};
Worst measure(const Stack& st, const Spot& sp, const RGB& c) {
  Worst w;
  double lc = luminance(c);
  int x0 = std::max(0, static_cast<int>(std::floor((sp.left - st.originX) / st.scale)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor((sp.top - st.originY) / st.scale)) - 1);
  int x1 = std::min(st.width() - 1, static_cast<int>(std::ceil((sp.right - st.originX) / st.scale)));
  int y1 = std::min(st.height() - 1, static_cast<int>(std::ceil((sp.bottom - st.originY) / st.scale)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      auto [art, a] = st.pixel(x, y);
      if (a != 255) ++w.translucent;
      double r = Ratio(luminance(art), lc);
      if (r < w.ratio) {
        w.ratio = r;
        w.x = x;
        w.y = y;
        w.art = art;
      }
    }
  return w;
}

// The grey of the settings choices that are not current, (100, 100, 100),
// reaches 3.54:1 at best (against pure black), and the same place shows the
// white current choice, so it is held to the 3:1 of large text and controls;
// every other colour to 4.5:1.
double required(const RGB& c) { return c.r == 100 && c.g == 100 && c.b == 100 ? 3.0 : 4.5; }

void expectReadable(const Stack& st, const std::vector<Spot>& spots, const std::string& where) {
  for (const auto& sp : spots)
    for (const auto& c : sp.colours) {
      auto w = measure(st, sp, c);
      EXPECT_EQ(w.translucent, 0) << where << " " << sp.what << ": the art under the text is not opaque";
      EXPECT_GE(w.ratio, required(c)) << where << " " << sp.what << ": text (" << c.r << "," << c.g << "," << c.b
                                      << ") on art (" << w.art.r << "," << w.art.g << "," << w.art.b
                                      << ") at art pixel " << w.x << "," << w.y;
    }
}

const RGB kWhite{255, 255, 255}, kBlack{0, 0, 0}, kOptionGrey{100, 100, 100}, kAnswerGrey{200, 200, 200},
    kTitleGrey{128, 128, 128};

}  // namespace contrast

class TextContrast : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = game::settings::Current;
    game::settings::Current.Resolution = "1280x720";
    game::settings::Current.WindowedResolution = "1280x720";
    auto f = platform::Face::LoadEmbedded();
    ASSERT_TRUE(f) << f.error().Text();
    face = *f;
  }
  void TearDown() override {
    game::settings::Current = saved;
    util::ResetUIText();
  }
  static platform::Image load(const std::string& path) {
    auto img = util::LoadImage(path);
    EXPECT_TRUE(img) << path << ": " << (img ? "" : img.error().Text());
    return img ? *img : platform::Image{};
  }

  game::settings::Settings saved;
  platform::Face face;
  const std::vector<std::string> langs = {"en", "ja", "zh-cn", "zh-tw"};
};

TEST_F(TextContrast, MenuTextsReadOnThePanel) {
  using namespace contrast;
  using platform::Align;
  namespace layout = game::layout;
  auto bg = load("images/ui/menu/background.png");
  auto settingsRowsImage = load("images/ui/menu/active/settings.png");
  std::vector<platform::Image> active, slotHover, pageHover;
  for (int k = 1; k <= 6; ++k) active.push_back(load("images/ui/menu/active/page_" + std::to_string(k) + ".png"));
  for (int k = 1; k <= 5; ++k) slotHover.push_back(load("images/ui/menu/hover/slot_" + std::to_string(k) + ".png"));
  for (int k = 1; k <= 6; ++k) pageHover.push_back(load("images/ui/menu/hover/page_" + std::to_string(k) + ".png"));
  double s = layout::Scale();
  auto panelAt = [&](std::vector<Layer> layers) { return Stack{std::move(layers), s, 300 * s, 30 * s}; };
  auto L = [](double v) { return layout::Pixelf(v).ToFloat64(); };

  for (const auto& lang : langs) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(util::LoadUIText(lang));
    auto rows = layout::MenuSlots();

    // Settings page: the panel and the readouts of its lower rows.
    std::vector<Spot> settings;
    settings.push_back(place("title", face, util::GetLocalizedText("day", "settings"), 0, L(320), L(50), Align::Start,
                             Align::Start, {kWhite}));
    const auto settingsRows = layout::SettingsRows();
    for (const auto& [row, label, choices] : game::settings::AllRowTexts()) {
      const int at = static_cast<int>(row) - 1;
      double cy = L((settingsRows[at].Top + settingsRows[at].Bottom) / 2.0);
      settings.push_back(place("label " + label, face, util::GetLocalizedText("settings", label), 0,
                               L(340), cy, Align::Start, Align::Center, {kWhite}));
      if (!choices.empty()) {
        std::vector<std::string> texts;
        for (const auto& k : choices) texts.push_back(util::GetLocalizedText("settings", k));
        auto boxes = layout::SettingsOptions(row, texts);
        for (std::size_t i = 0; i < boxes.size(); ++i)
          settings.push_back(place("choice " + choices[i], face, texts[i], 0, boxes[i].Left, boxes[i].Cy(),
                                   Align::Start, Align::Center, {kWhite, kOptionGrey}));
      } else {
        settings.push_back(place("volume", face, "10", 0, L(530), cy, Align::Center, Align::Center, {kWhite}));
      }
    }
    expectReadable(panelAt({{&bg}, {&settingsRowsImage}}), settings, "settings page");

    // Save and load pages: the panel and the page's slot boxes and buttons,
    // with and without the hover highlights.
    for (int page = 0; page < 6; ++page) {
      std::vector<Spot> texts;
      for (const char* mode : {"save", "load"})
        texts.push_back(place(std::string("title ") + mode, face, util::GetLocalizedText("day", mode), 0, L(320),
                              L(50), Align::Start, Align::Start, {kWhite}));
      for (int j = 0; j < 5; ++j) {
        const auto& b = rows[j];
        // Slot number and progress share the first line, which spans the row.
        Spot first = place("slot line 1", face, "[30]", 0, L(b.Left + 9), L(b.Top + 9), Align::Start, Align::Start,
                           {kWhite});
        first.right = L(b.Right - 9);
        texts.push_back(first);
        texts.push_back(place("slot time", face, "2008/10/04 23:59:59", 0, L(b.Left + 9), L(b.Top + 28),
                              Align::Start, Align::Start, {kWhite}));
      }
      auto pages = layout::Pagination();
      std::vector<Spot> numbers;
      for (int k = 0; k < 6; ++k)
        numbers.push_back(place("page " + std::to_string(k + 1), face, std::to_string(k + 1), 0, L(pages[k].Cx()),
                                L((pages[k].Top + pages[k].Bottom) / 2.0), Align::Center, Align::Center,
                                {k == page ? kBlack : kWhite}));
      std::string where = "page " + std::to_string(page + 1);
      auto plain = panelAt({{&bg}, {&active[page]}});
      expectReadable(plain, texts, where);
      expectReadable(plain, numbers, where);
      for (int j = 0; j < 5; ++j)
        expectReadable(panelAt({{&bg}, {&active[page]}, {&slotHover[j]}}), {texts[2 + 2 * j], texts[3 + 2 * j]},
                       where + " slot hovered");
      for (int k = 0; k < 6; ++k)
        if (k != page) expectReadable(panelAt({{&bg}, {&active[page]}, {&pageHover[k]}}), {numbers[k]}, where);
    }
  }
}

TEST_F(TextContrast, ConfirmationTextsReadOnTheBoxAndItsButtons) {
  using namespace contrast;
  using platform::Align;
  namespace layout = game::layout;
  auto box = load("images/ui/confirm.png");
  auto blobs = util::NewAnimation("images/effects/candidate/gray", 3, true);
  ASSERT_TRUE(blobs) << blobs.error().Text();
  double s = layout::Scale();
  auto L = [](double v) { return layout::Pixelf(v).ToFloat64(); };
  const char* ids[] = {"exit-title", "exit", "newgame", "overwrite-save", "overwrite-load", "save-demo"};
  for (const auto& lang : langs) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(util::LoadUIText(lang));
    for (const char* id : ids) {
      std::string key = id;
      expectReadable(Stack{{{&box}}, s, 200 * s, 130 * s},
                     {place("question", face, util::GetLocalizedText("confirm", key + "_head"), 1, L(480), L(190),
                            Align::Center, Align::Center, {kWhite})},
                     key);
      for (const auto& [option, b] : layout::ConfirmOptions()) {
        auto answer = place(option, face, util::GetLocalizedText("confirm", key + "_" + option), 1,
                            L((b.Left + b.Right) / 2.0), L((b.Top + b.Bottom) / 2.0), Align::Center, Align::Center,
                            {kWhite, kAnswerGrey});
        for (const auto& f : blobs->Frames())
          expectReadable(Stack{{{&box}, {&f.Image, b.Left - 200, b.Top - 130}}, s, 200 * s, 130 * s}, {answer},
                         key + " button " + f.filename);
      }
    }
  }
}

TEST_F(TextContrast, TitleCommandsReadOnThePicture) {
  using namespace contrast;
  auto cake = game::cake::Load("title");
  ASSERT_TRUE(cake) << cake.error().Text();
  double s = game::settings::Width(game::settings::Current.Resolution) / 320.0;
  for (const auto& lang : langs) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(util::LoadUIText(lang));
    std::vector<Spot> items;
    for (const auto& [item, b] : game::layout::title::LaunchMenu())
      items.push_back(place(item, face, util::GetLocalizedText("title", item), 1, b.Left, b.Top, platform::Align::Start,
                            platform::Align::Start, {kWhite, kTitleGrey}));
    // Every frame of the picture while idle and while a command is hovered.
    for (const char* hover : {"", "shut-normal", "sigh"}) {
      auto k = *cake;
      std::vector<std::string> acts = {"default"};
      if (*hover) acts.push_back(hover);
      for (int t = 0; t < 100; t += 5) {
        ASSERT_TRUE(k.Update(acts, 5));
        Stack st{{}, s, 0, 0};
        for (const auto& l : k.drawList()) st.layers.push_back({l.image});
        expectReadable(st, items, std::string("title ") + hover + " tick " + std::to_string(t));
      }
    }
  }
}

}  // namespace

namespace {

// Where a reply's label spills out of its blob, drawn as the night drawer
// draws them: the label centred on the blob's centre, with the centre at
// every quarter unit of the drift (the renderer snaps each to whole pixels).
// Each blob frame alone on green shows its dark fill and light rim, or green
// where it is see-through; the label alone in white on black marks its ink.
// Ink must never land where some frame is see-through.
class BlobSpill {
 public:
  explicit BlobSpill(const util::Animation& blobs) {
    const double s = game::layout::Scale();
    w_ = static_cast<int>(std::ceil(125 * s));
    h_ = static_cast<int>(std::ceil(65 * s));
    for (double fx : {0.0, 0.25, 0.5, 0.75})
      for (double fy : {0.0, 0.25, 0.5, 0.75}) {
        Place p{60 + fx, 30 + fy, std::vector<bool>(static_cast<std::size_t>(w_ * h_))};
        for (const auto& f : blobs.Frames()) {
          platform::headless::SoftScreen blob(w_, h_);
          blob.Clear(platform::Color::RGBA8(0, 255, 0, 255));
          platform::DrawOptions o = game::layout::Option();
          o.geo.Translate((p.cx - 60) * s, (p.cy - 30) * s);
          blob.DrawImage(f.Image, o);
          for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
              if (platform::G(blob.ReadPixel(x, y)) > 200) p.seeThrough[y * w_ + x] = true;
        }
        places_.push_back(std::move(p));
      }
  }
  // Ink pixels of `label` outside the blob, over all the places.
  int Pixels(const platform::Face& face, const std::string& label) const {
    const double s = game::layout::Scale();
    int n = 0;
    for (const auto& p : places_) {
      platform::headless::SoftScreen ink(w_, h_);
      ink.Clear(platform::Color::Black());
      game::drawer::DrawTextCentered(ink, face, label, 2, p.cx * s, p.cy * s);
      for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
          if (p.seeThrough[y * w_ + x] && platform::R(ink.ReadPixel(x, y)) > 0) ++n;
    }
    return n;
  }

 private:
  struct Place {
    double cx, cy;  // the blob's centre, logical units
    std::vector<bool> seeThrough;
  };
  int w_ = 0, h_ = 0;
  std::vector<Place> places_;
};

}  // namespace

// Every shipped reply label stays inside its blob at each resolution, and so
// does any label of the column limit yorie-lint holds the catalogues to, in
// the widest letters; one column more of them spills somewhere.
TEST(ReplyLabels, FitTheirBlobsAtEveryResolution) {
  const auto saved = game::settings::Current;
  auto blobs = util::NewAnimation("images/effects/candidate/black", 3, true);
  ASSERT_TRUE(blobs) << blobs.error().Text();
  constexpr int kMax = game::layout::night::kReplyColumns;
  const std::vector<std::string> widest = {std::string(kMax, 'W'), std::string(kMax, 'M'), std::string(kMax, '@'),
                                           "国国国W", "鬱鬱鬱M"};
  int tooWide = 0;
  for (const char* res : testsupport::kFitResolutions) {
    SCOPED_TRACE(res);
    game::settings::Current.Resolution = res;
    game::settings::Current.WindowedResolution = res;
    const BlobSpill spill(*blobs);
    for (const char* lang : {"en", "ja", "zh-cn", "zh-tw"}) {
      SCOPED_TRACE(lang);
      game::settings::Current.Lang = lang;
      const auto face = util::fontutil::LoadFont();
      game::resource::Reset();
      ASSERT_TRUE(game::resource::Load(lang));
      ASSERT_FALSE(game::resource::AllCandidates.empty());
      for (const auto& [id, c] : game::resource::AllCandidates)
        EXPECT_EQ(spill.Pixels(face, c.Name), 0) << id << " \"" << c.Name << "\" spills out of its blob";
    }
    const auto face = util::fontutil::LoadFont();
    for (const auto& label : widest) EXPECT_EQ(spill.Pixels(face, label), 0) << label;
    tooWide += spill.Pixels(face, std::string(kMax + 1, 'M'));
  }
  EXPECT_GT(tooWide, 0) << "the limit could be wider";
  game::resource::Reset();
  game::settings::Current = saved;
}
