// The shipped story and catalogues, read from the embedded tree: every
// translation mirrors the English scripts row for row, the catalogues agree
// across languages, every branch point of the scripts has the labels the
// scripters will look for (a missing one is a fatal fault in the middle of
// play), and East Asian text uses no mark the font draws in half a cell.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "game/drawer/day/footer.h"
#include "game/drawer/day/gift.h"
#include "game/layout/day/layout.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/animation.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "lib/csv.h"
#include "lib/fs.h"
#include "support/fit.h"

namespace lib {
namespace {

const std::vector<std::string> kLangs = {"en", "ja", "zh-cn", "zh-tw"};
const std::vector<std::string> kScripts = {"basic/prologue.csv", "basic/chapter1.csv", "day1.csv", "night1.csv",
                                           "nightmisc.csv"};

std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

std::vector<Record> readCSV(const std::string& path, bool hasHeader) {
  auto r = OpenCSV(path, hasHeader);
  EXPECT_TRUE(r) << path << ": " << (r ? "" : r.error().Text());
  if (!r) return {};
  auto all = r->ReadAll();
  EXPECT_TRUE(all) << path << ": " << (all ? "" : all.error().Text());
  return all ? *all : std::vector<Record>{};
}

// The commands of a script: rows with a non-empty first field, that field trimmed.
std::vector<Record> commands(const std::string& file, const std::string& lang) {
  std::vector<Record> out;
  for (auto row : readCSV(ScriptPath(file, lang), false)) {
    if (row.empty()) continue;
    row[0] = trim(row[0]);
    if (!row[0].empty()) out.push_back(std::move(row));
  }
  return out;
}

std::set<std::string> firstFields(const std::string& file, const std::string& lang) {
  std::set<std::string> out;
  for (const auto& row : readCSV(ScriptPath(file, lang), true))
    if (!row.empty()) out.insert(row[0]);
  return out;
}

const std::set<std::string> kSpeakers = {"m", "rin", "moko", "taki", "chio", "yorie"};

bool isSay(const Record& r) { return kSpeakers.contains(r[0]) && r.size() == 2; }

// The index of the field a translator rewrites, or 0 for a row that is the same in every language.
std::size_t textField(const Record& r) {
  if (isSay(r) || r[0] == "center") return 1;
  if (r[0] == "s" && r.size() == 3) return 2;
  return 0;
}

TEST(ContentTest, TranslationsMirrorTheEnglishScriptsRowForRow) {
  for (const auto& file : kScripts) {
    auto en = commands(file, "en");
    ASSERT_FALSE(en.empty()) << file;
    for (const auto& lang : kLangs) {
      SCOPED_TRACE(lang + " " + file);
      auto tr = commands(file, lang);
      ASSERT_EQ(tr.size(), en.size());
      for (std::size_t i = 0; i < en.size(); ++i) {
        ASSERT_EQ(tr[i].size(), en[i].size()) << "command " << i << " " << FormatRow(tr[i]);
        std::size_t text = textField(en[i]);
        for (std::size_t k = 0; k < en[i].size(); ++k) {
          if (k == text && k != 0)
            EXPECT_FALSE(tr[i][k].empty()) << "untranslated command " << i;
          else
            EXPECT_EQ(tr[i][k], en[i][k]) << "command " << i << " field " << k;
        }
      }
    }
  }
}

TEST(ContentTest, TestIgnoreRowsCountTheCommandsBeforeThem) {
  for (const auto& lang : kLangs)
    for (const auto& file : kScripts) {
      auto cmds = commands(file, lang);
      for (std::size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i][0] != "test_ignore") continue;
        ASSERT_EQ(cmds[i].size(), 3u);
        EXPECT_EQ(cmds[i][1], std::to_string(i)) << lang << " " << file;
        EXPECT_EQ(cmds[i][2], std::to_string(i)) << lang << " " << file;
      }
    }
}

TEST(ContentTest, CataloguesAgreeAcrossLanguages) {
  auto uiKeys = [](const std::string& lang) {
    std::multiset<std::string> keys;
    for (const auto& r : readCSV(ScriptPath("ui.csv", lang), false)) {
      EXPECT_GE(r.size(), 3u) << lang << " " << FormatRow(r);
      if (r.size() >= 2) keys.insert(r[0] + "." + r[1]);
    }
    return keys;
  };
  auto faces = [](const std::string& lang) {
    std::vector<Record> out;
    for (auto r : readCSV(ScriptPath("faces.csv", lang), true)) {
      if (r.size() > 1) r.erase(r.begin() + 1);  // the name is translated
      out.push_back(r);
    }
    return out;
  };
  auto items = [](const std::string& lang) {
    auto bytes = OpenScriptFile("items.json", lang);
    EXPECT_TRUE(bytes);
    nlohmann::json j = nlohmann::json::parse(bytes ? *bytes : "{}");
    nlohmann::json shape = nlohmann::json::array();
    for (const auto& it : j["items"]) {
      nlohmann::json speakers = nlohmann::json::array();
      for (const auto& set : it["quotes"]) {
        nlohmann::json s = nlohmann::json::array();
        for (const auto& q : set) s.push_back(q["speaker"]);
        speakers.push_back(s);
      }
      shape.push_back({it["id"], it["position"], it.value("effect", nlohmann::json()), speakers});
    }
    return shape;
  };
  auto speakers = [](const std::string& lang) {
    auto ids = firstFields("speakers.csv", lang);
    ids.erase("debug");
    return ids;
  };

  auto enUI = uiKeys("en");
  EXPECT_EQ(enUI.size(), 83u);  // with the comforts: the two settings rows and the auto mark
  EXPECT_EQ(std::set<std::string>(enUI.begin(), enUI.end()).size(), enUI.size()) << "a ui key is repeated";
  EXPECT_EQ(speakers("en"), kSpeakers);
  for (const auto& lang : kLangs) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(uiKeys(lang), enUI);
    EXPECT_EQ(speakers(lang), kSpeakers);
    EXPECT_EQ(firstFields("candidates.csv", lang), firstFields("candidates.csv", "en"));
    EXPECT_EQ(firstFields("scolds.csv", lang),
              (std::set<std::string>{"wrong_answer", "silent", "early", "noisy"}));
    EXPECT_EQ(faces(lang), faces("en"));
    EXPECT_EQ(items(lang), items("en"));
  }
}

// Commands grouped by the skit they belong to (the rows before the first skit have skit "").
std::map<std::string, std::vector<Record>> bySkit(const std::vector<Record>& cmds) {
  std::map<std::string, std::vector<Record>> out;
  std::string skit;
  for (const auto& r : cmds) {
    if (r[0] == "skit") skit = r.at(1);
    out[skit].push_back(r);
  }
  return out;
}

bool hasLabel(const std::vector<Record>& skit, const std::string& name, const std::string& option,
              const std::string& sub = "") {
  for (const auto& r : skit)
    if (r[0] == "label" && r[1] == name && (r.size() > 2 ? r[2] : "") == option && (r.size() > 3 ? r[3] : "") == sub)
      return true;
  return false;
}

// No branch may run on into the next label: the row before a label ends the
// previous branch, or is the prompt of the choice the label answers.
void expectNoFallThrough(const std::vector<Record>& cmds, const std::string& file) {
  for (std::size_t i = 1; i < cmds.size(); ++i) {
    if (cmds[i][0] != "label") continue;
    const auto& prev = cmds[i - 1][0];
    bool ends = prev == "jump" || prev == "goto" || prev == "judge" || prev == "label";
    bool prompt = (isSay(cmds[i - 1]) || prev == "s") && i >= 2 &&
                  (cmds[i - 2][0] == "select" || cmds[i - 2][0] == "pick" || cmds[i - 2][0] == "q");
    EXPECT_TRUE(ends || prompt) << file << ": command " << i - 1 << " " << FormatRow(cmds[i - 1])
                                << " runs on into " << FormatRow(cmds[i]);
  }
}

void expectJumpsLand(const std::vector<Record>& cmds, const std::string& file) {
  std::set<std::string> skits;
  for (const auto& r : cmds)
    if (r[0] == "skit") skits.insert(r[1]);
  std::string skit;
  for (const auto& r : cmds) {
    if (r[0] == "skit") skit = r[1];
    if (r[0] != "jump") continue;
    std::string dest = r[1];
    if (dest == "back") dest = skit;
    if (dest == "next") dest = std::to_string(std::stoi(skit) + 1);
    EXPECT_TRUE(skits.contains(dest)) << file << ": " << FormatRow(r) << " in skit " << skit;
  }
}

TEST(ContentTest, DayChoicesHaveTheirLabels) {
  auto cmds = commands("day1.csv", "en");
  ASSERT_EQ(cmds.front()[0], "skit");  // a day must start with an instant command
  ASSERT_EQ(cmds.back()[0], "goto");
  expectNoFallThrough(cmds, "day1.csv");
  expectJumpsLand(cmds, "day1.csv");
  const std::vector<std::string> survivors = {"moko", "chio", "taki"};
  for (const auto& [skit, rows] : bySkit(cmds)) {
    SCOPED_TRACE("skit " + skit);
    for (const auto& r : rows) {
      if (r[0] == "pick") {
        EXPECT_TRUE(hasLabel(rows, skit, "other", "other"));
      }
      if (r[0] == "judge") {
        EXPECT_TRUE(hasLabel(rows, skit, "nop"));
        for (const auto& s : survivors) EXPECT_TRUE(hasLabel(rows, skit, s)) << s;
      }
      if (r[0] == "select") {
        EXPECT_TRUE(std::any_of(survivors.begin(), survivors.end(), [&](auto& s) { return hasLabel(rows, skit, s); }));
      }
    }
  }
  std::map<std::string, int> ends;
  for (const auto& r : cmds)
    if (r[0] == "end") ++ends[r[1]];
  for (const auto& r : cmds)
    if (r[0] == "if" || r[0] == "else") {
      EXPECT_EQ(ends[r[1]], 1) << FormatRow(r) << " needs exactly one end";
    }
}

// A background fade-out darkens the room for 30 updates and then draws
// nothing, so the room snaps back to full brightness while the next line
// is read. Darkness that lasts is "bg,black".
TEST(ContentTest, NoBackgroundFadeOutRunsIntoALine) {
  for (const auto& lang : kLangs) {
    auto cmds = commands("day1.csv", lang);
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      const auto& r = cmds[i];
      if (r[0] != "bg" || r.size() < 4 || r[2] != "fade" || r[3] != "out") continue;
      for (std::size_t j = i + 1; j < cmds.size() && cmds[j][0] != "bg"; ++j)
        if (isSay(cmds[j])) {
          ADD_FAILURE() << lang << " day1.csv: command " << i << " " << FormatRow(r) << " snaps back during command "
                        << j << " " << FormatRow(cmds[j]);
          break;
        }
    }
  }
}

// A pose the open cake has no picture for draws nothing at all: the heroine
// would hold nothing, or lose her hands, on that line.
TEST(ContentTest, EveryDayPoseHasItsPicture) {
  auto config = ReadFile("images/cakes/open/config.json");
  ASSERT_TRUE(config) << config.error().Text();
  std::set<std::string> actions;
  const nlohmann::json cake = nlohmann::json::parse(*config);
  for (const auto& a : cake["Actions"]) actions.insert(a["ID"].get<std::string>());
  for (const auto& lang : kLangs) {
    auto cmds = commands("day1.csv", lang);
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      const auto& r = cmds[i];
      if (r[0] != "pose" || r.size() < 3 || r[2] == "black") continue;
      const std::string action = r[2] == "pinch" && r.size() > 3 ? "pose-pinch-" + r[3] : "pose-" + r[2];
      EXPECT_TRUE(actions.contains(action))
          << lang << " day1.csv: command " << i << " " << FormatRow(r) << " has no picture " << action;
    }
  }
}

TEST(ContentTest, NightQuestionsAndScoldsHaveTheirLabels) {
  auto cmds = commands("night1.csv", "en");
  ASSERT_EQ(cmds.front()[0], "skit");
  expectNoFallThrough(cmds, "night1.csv");
  expectJumpsLand(cmds, "night1.csv");
  for (const auto& [skit, rows] : bySkit(cmds)) {
    for (const auto& r : rows) {
      if (r[0] == "label") {
        EXPECT_NE(r[2], "sorry") << "the scold scenes' reply would jump into skit " << skit;
      }
      if (r[0] != "q") continue;
      std::string available = r[2];
      std::size_t start = 0;
      while (true) {
        auto bar = available.find('|', start);
        std::string id = available.substr(start, bar - start);
        EXPECT_TRUE(hasLabel(rows, skit, id)) << "skit " << skit << " answer " << id;
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
  }

  auto misc = commands("nightmisc.csv", "en");
  std::set<std::string> reasons;
  for (std::size_t i = 0; i < misc.size(); ++i) {
    if (misc[i][0] != "misc") continue;
    reasons.insert(misc[i][2]);
    std::size_t j = i + 1;
    while (j < misc.size() && misc[j][0] != "misc" && !(misc[j][0] == "jump" && misc[j][1] == "origin")) ++j;
    EXPECT_TRUE(j < misc.size() && misc[j][0] == "jump") << "scold " << misc[i][2] << " must end with jump,origin";
  }
  EXPECT_EQ(reasons, (std::set<std::string>{"wrong_answer", "silent", "early", "noisy"}));
}

// Marks and signs that Japanese and Chinese text set in a full cell (ASCII
// punctuation has its full-width forms at U+FF01..U+FF5E; the rest are East
// Asian "ambiguous" or half-width forms). Latin letters and digits are left
// out: readers take them half-width.
bool hasFullWidthForm(char32_t c) {
  if (c < 0x80) return c >= 0x21 && c <= 0x7e && std::ispunct(static_cast<int>(c));
  struct Range {
    char32_t from, to;
  };
  static constexpr Range kRanges[] = {
      {0x00a1, 0x00bf}, {0x00d7, 0x00d7}, {0x00f7, 0x00f7},  // Latin-1 signs: · ° × ÷ ...
      {0x2010, 0x205e},                                      // dashes, quotes, "…", "‥", "※"
      {0x2190, 0x22ff},                                      // arrows, "⋯" and other operators
      {0x2460, 0x26ff},                                      // circled numbers, box lines, shapes, "★" "♪"
      {0xff61, 0xffdc}, {0xffe8, 0xffee},                    // half-width forms
  };
  return std::any_of(std::begin(kRanges), std::end(kRanges), [c](const Range& r) { return r.from <= c && c <= r.to; });
}

// Every text a reader of lang sees in the scripts and catalogues, with where it is.
std::vector<std::pair<std::string, std::string>> shownTexts(const std::string& lang) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& file : kScripts) {
    auto cmds = commands(file, lang);
    for (std::size_t i = 0; i < cmds.size(); ++i)
      if (std::size_t k = textField(cmds[i]); k != 0) out.push_back({file + " command " + std::to_string(i), cmds[i][k]});
  }
  for (const char* file : {"candidates.csv", "scolds.csv", "speakers.csv", "faces.csv"})
    for (const auto& r : readCSV(ScriptPath(file, lang), true))
      if (r.size() > 1) out.push_back({std::string(file) + " " + r[0], r[1]});
  for (const auto& r : readCSV(ScriptPath("staffs.csv", lang), false))
    for (const auto& f : r) out.push_back({"staffs.csv", f});
  auto bytes = OpenScriptFile("items.json", lang);
  EXPECT_TRUE(bytes);
  nlohmann::json j = nlohmann::json::parse(bytes ? *bytes : "{}");
  for (const auto& it : j["items"]) {
    std::string id = it.value("id", "");
    out.push_back({"items.json " + id, it.value("name", "")});
    out.push_back({"items.json " + id, it.value("description", "")});
    for (const auto& set : it["quotes"])
      for (const auto& q : set) out.push_back({"items.json " + id, q.value("statement", "")});
  }
  return out;
}

TEST(ContentTest, EastAsianTextUsesNoMarkTheFaceDrawsHalfWidth) {
  auto saved = game::settings::Current.Lang;
  for (const std::string lang : {"ja", "zh-cn", "zh-tw"}) {
    game::settings::Current.Lang = lang;
    auto face = util::fontutil::LoadFont();
    auto texts = shownTexts(lang);
    EXPECT_GT(texts.size(), 100u) << lang;
    for (const auto& [where, text] : texts)
      for (std::size_t i = 0; i < text.size();) {
        char32_t c = util::DecodeUTF8(text, i);
        if (hasFullWidthForm(c) && face.Advance(c) < 12) {
          ADD_FAILURE() << lang << " " << where << ": U+" << std::hex << static_cast<unsigned>(c) << std::dec
                        << " is drawn half-width in \"" << text << "\"";
        }
      }
  }
  game::settings::Current.Lang = saved;
}

// The popup of an item under the cursor during a gift: its name and appeal
// tag, the description and whichever quote set the survivors present call
// up, all inside the panel with the margin the texts keep at its top and
// left, in every language and at every resolution. Only a mark that the
// line-start rule moved to the end of a row may hang into the right margin.
TEST(ContentTest, ItemPopupsFitTheirPanel) {
  using game::drawer::day::Gift;
  const auto saved = game::settings::Current;
  for (const auto& lang : kLangs) {
    game::settings::Current.Lang = lang;
    ASSERT_TRUE(testsupport::LoadShippedLanguage(lang));
    const auto face = util::fontutil::LoadFont();
    for (const char* res : testsupport::kFitResolutions) {
      game::settings::Current.Resolution = res;
      const int margin = game::layout::Pixel(20).ToInt();
      const int hang = util::fontutil::Size(1);  // one full-width mark of the popup's text
      for (const auto& [id, item] : game::resource::AllItems) {
        std::vector<game::resource::ItemQuote> sets = item.Quotes;
        sets.push_back({});  // nobody of any set present
        for (std::size_t k = 0; k < sets.size(); ++k) {
          const auto text = Gift::GetPopupText(item, sets[k], lang);
          const auto b = Gift::MeasurePopup(item, text, face);
          const std::string where = lang + " " + res + " " + id + (k < item.Quotes.size() ? " with quote set " + std::to_string(k + 1) : " without a quote");
          EXPECT_GE(b.Text.Left - b.Panel.Left, margin) << where;
          EXPECT_GE(b.Text.Top - b.Panel.Top, margin) << where;
          EXPECT_LE(b.Text.Right, b.Panel.Right - margin + hang)
              << where << ": " << b.Text.Right - (b.Panel.Right - margin + hang) << " px too wide";
          EXPECT_LE(b.Text.Bottom, b.Panel.Bottom - margin)
              << where << ": " << b.Text.Bottom - (b.Panel.Bottom - margin) << " px too low";
        }
      }
    }
  }
  util::ResetUIText();
  game::resource::Reset();
  game::settings::Current = saved;
}

// The day's dialogue box as the drawer lays it out: the speaker's name, the
// rows of the longest wrapped line of the day script (two at most) with
// every glyph's ink and line box, and the "next" indicator all lie on one
// plain, opaque colour of the footer art (no trim or edge runs through them,
// nothing of the room shows through), in the room and in the open phase, in
// every language, at every resolution and in every frame of the footer.
TEST(ContentTest, DayDialogueFitsItsPanel) {
  namespace fu = util::fontutil;
  struct Box {
    std::string what;
    double left, top, right, bottom;  // screen pixels
  };
  const auto saved = game::settings::Current;
  auto indicator = util::NewAnimation("images/ui/indicator", 3, true);
  ASSERT_TRUE(indicator) << indicator.error().Text();
  for (bool open : {false, true}) {
    const std::string folder = open ? "images/room/footer/opened" : "images/room/footer/normal";
    auto footer = util::NewAnimation(folder, 2, true);
    ASSERT_TRUE(footer) << footer.error().Text();
    for (const char* res : testsupport::kFitResolutions) {
      game::settings::Current.Resolution = res;
      const auto g = game::drawer::day::GetDialogueGeometry(open, false);
      const double s = game::layout::Scale();
      const int W = game::layout::ScreenWidth(), H = game::layout::ScreenHeight(), scale = fu::Scale(g.Layout);
      const double top = g.Top * s, textX = g.X0 + (open ? 20 * s : 0), nameX = g.X0 - 80 * s;
      std::vector<Box> boxes;
      for (const auto& lang : kLangs) {
        game::settings::Current.Lang = lang;
        ASSERT_TRUE(testsupport::LoadShippedLanguage(lang));
        const auto face = fu::LoadFont();
        const auto opts = fu::Option(g.Layout);
        // Ink of every glyph and the line boxes of a text drawn at (x, y).
        auto place = [&](const std::string& what, const std::string& text, double x, double y) {
          auto [w, h] = face.Measure(text, opts.lineSpacing);
          Box b{what, x, y, x + w * scale, y + h * scale};
          std::vector<platform::Glyph> glyphs;
          face.AppendGlyphs(glyphs, text, opts);
          for (const auto& gl : glyphs) {
            if (!gl.image.Valid()) continue;
            b.left = std::min(b.left, x + gl.x * scale);
            b.top = std::min(b.top, y + gl.y * scale);
            b.right = std::max(b.right, x + (gl.x + gl.image.Width()) * scale);
            b.bottom = std::max(b.bottom, y + (gl.y + gl.image.Height()) * scale);
          }
          return b;
        };
        Box rows{lang + " rows", textX, top, textX, top};
        // The lines before the "open" command use the room's box, those after it the open phase's.
        bool opened = false;
        for (const auto& r : commands("day1.csv", lang)) {
          if (r[0] == "open") opened = true;
          if (!isSay(r) || opened != open) continue;
          const auto wrapped = fu::WrapText(r[1], g.Columns, lang);
          EXPECT_LE(std::count(wrapped.begin(), wrapped.end(), '\n'), 1)
              << lang << " " << res << (open ? " open" : "") << ": more than two rows: " << r[1];
          auto b = place("", wrapped, textX, top);
          rows.left = std::min(rows.left, b.left);
          rows.top = std::min(rows.top, b.top);
          rows.right = std::max(rows.right, b.right);
          rows.bottom = std::max(rows.bottom, b.bottom);
        }
        boxes.push_back(rows);
        for (const auto& [id, sp] : game::resource::AllSpeakers)
          if (!sp.Name.empty()) boxes.push_back(place(lang + " name " + id, sp.Name, nameX, top));
        boxes.push_back(place(lang + " unknown name", util::GetLocalizedText("day", "unknown_name"), nameX, top));
      }
      const double ix = 0.5 * (g.MainWidth + W) + 65 * s, iy = H - 40 * s;
      for (const auto& f : indicator->Frames())
        boxes.push_back({"indicator", ix, iy, ix + f.Image.Width() * s, iy + f.Image.Height() * s});

      for (const auto& frame : footer->Frames()) {
        const auto& art = frame.Image;
        // The panel's colour: the art under the first row's start.
        const auto face = art.PixelAt(static_cast<int>(textX / s), static_cast<int>(top / s));
        EXPECT_EQ(platform::A(face), 255) << folder << " " << res << ": the panel is not opaque";
        for (const auto& b : boxes) {
          const int x0 = static_cast<int>(std::floor(b.left / s)), y0 = static_cast<int>(std::floor(b.top / s));
          const int x1 = static_cast<int>(std::ceil(b.right / s)), y1 = static_cast<int>(std::ceil(b.bottom / s));
          int off = 0, ox = -1, oy = -1;
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
              bool inside = x >= 0 && y >= 0 && x < art.Width() && y < art.Height();
              if (!inside || art.PixelAt(x, y) != face) {
                if (off++ == 0) ox = x, oy = y;
              }
            }
          EXPECT_EQ(off, 0) << frame.filename << " " << res << " " << b.what << " (art " << x0 << "," << y0 << " to "
                            << x1 << "," << y1 << "): " << off << " art pixels off the panel, first at " << ox << ","
                            << oy;
        }
      }
    }
  }
  util::ResetUIText();
  game::resource::Reset();
  game::settings::Current = saved;
}

}  // namespace
}  // namespace lib
