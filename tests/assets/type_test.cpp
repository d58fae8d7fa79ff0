// The shipped texts as the reader sees them set: every string that is shown
// (script lines, catalogue texts, ui strings with their placeholders filled,
// credits, the language names) laid out with its language's face, checked
// for letters that run into their neighbours, and the way East Asian text
// writes its pauses.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "game/constant/constant.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "lib/csv.h"
#include "lib/fs.h"

namespace {

const std::vector<std::string> kLangs = {"en", "ja", "zh-cn", "zh-tw"};
const std::vector<std::string> kScripts = {"basic/prologue.csv", "basic/chapter1.csv", "day1.csv", "night1.csv",
                                           "nightmisc.csv"};
const std::set<std::string> kSpeakers = {"m", "rin", "moko", "taki", "chio", "yorie"};

struct Shown {
  std::string where;  // file and row, or ui key
  std::string text;
};

std::vector<lib::Record> readCSV(const std::string& path, bool hasHeader) {
  auto r = lib::OpenCSV(path, hasHeader);
  EXPECT_TRUE(r) << path << ": " << (r ? "" : r.error().Text());
  if (!r) return {};
  auto all = r->ReadAll();
  EXPECT_TRUE(all) << path << ": " << (all ? "" : all.error().Text());
  return all ? *all : std::vector<lib::Record>{};
}

std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Every string a reader of lang is shown, with where it comes from.
std::vector<Shown> shownTexts(const std::string& lang) {
  std::vector<Shown> out;
  for (const auto& file : kScripts) {
    auto rows = readCSV(lib::ScriptPath(file, lang), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      if (r.size() < 2) continue;
      std::string cmd = trim(r[0]);
      std::size_t field = 0;
      if ((kSpeakers.contains(cmd) && r.size() == 2) || cmd == "center") field = 1;
      if (cmd == "s" && r.size() == 3) field = 2;
      if (field) out.push_back({file + " record " + std::to_string(i + 1), r[field]});
    }
  }
  std::vector<std::string> names, items;
  for (const char* file : {"candidates.csv", "scolds.csv", "speakers.csv", "faces.csv"})
    for (const auto& r : readCSV(lib::ScriptPath(file, lang), true))
      if (r.size() > 1) {
        out.push_back({std::string(file) + " " + r[0], r[1]});
        if (std::string(file) == "faces.csv") names.push_back(r[1]);
      }
  for (const auto& r : readCSV(lib::ScriptPath("staffs.csv", lang), false))
    for (const auto& f : r) out.push_back({"staffs.csv", f});
  auto bytes = lib::OpenScriptFile("items.json", lang);
  EXPECT_TRUE(bytes) << lang;
  nlohmann::json j = nlohmann::json::parse(bytes ? *bytes : "{}");
  for (const auto& it : j["items"]) {
    std::string id = it.value("id", "");
    items.push_back(it.value("name", ""));
    out.push_back({"items.json " + id + " name", it.value("name", "")});
    out.push_back({"items.json " + id + " description", it.value("description", "")});
    for (const auto& set : it["quotes"])
      for (const auto& q : set) out.push_back({"items.json " + id + " quote", q.value("statement", "")});
  }
  // ui strings with their placeholders filled as the screens fill them.
  for (const auto& r : readCSV(lib::ScriptPath("ui.csv", lang), false)) {
    if (r.size() < 3) continue;
    const std::string key = "ui.csv " + r[0] + "." + r[1];
    std::vector<util::TextValues> fills = {{}};
    if (r[2].find("${") != std::string::npos) {
      fills.clear();
      for (const auto& item : items)
        for (const auto& face : names)
          fills.push_back({{"item", item}, {"face", face}, {"attribute", "Appeal"}, {"original", "30"},
                           {"new", "55"}, {"diff", "+25"}, {"date", "1"}, {"scene", face}, {"year", "2008"},
                           {"month", "10"}, {"day", "4"}, {"month_name", "October"}});
    }
    std::set<std::string> filled;
    for (const auto& values : fills) {
      auto text = util::ExpandText(r[2], values);
      EXPECT_TRUE(text) << lang << " " << key;
      if (text && filled.insert(*text).second) out.push_back({key, *text});
    }
  }
  for (const auto& l : game::constant::AllLanguages) out.push_back({"the language menu", std::string(l.LocalizedName)});
  return out;
}

// One laid-out letter: its cell and its ink, in native pixels from the
// row's start and top.
struct Letter {
  char32_t cp = 0;
  int pen = 0, advance = 0;
  std::vector<std::pair<int, int>> ink;
};

std::vector<Letter> layRow(const platform::Face& face, std::string_view row) {
  std::vector<platform::Glyph> glyphs;
  face.AppendGlyphs(glyphs, row);
  std::vector<Letter> out;
  int pen = 0;
  std::size_t k = 0;
  for (std::size_t i = 0; i < row.size(); ++k) {
    Letter l;
    l.cp = util::DecodeUTF8(row, i);
    l.pen = pen;
    l.advance = face.Advance(l.cp);
    const platform::Glyph& g = glyphs.at(k);
    if (g.image.Valid())
      for (int y = 0; y < g.image.Height(); ++y)
        for (int x = 0; x < g.image.Width(); ++x)
          if (platform::A(g.image.PixelAt(x, y)))
            l.ink.emplace_back(static_cast<int>(g.x) + x, static_cast<int>(g.y) + y);
    pen += l.advance;
    out.push_back(std::move(l));
  }
  return out;
}

// Why letter a runs into letter b (b follows a on the row), or "".
std::string runsInto(const Letter& a, const Letter& b) {
  for (auto [x, y] : a.ink)
    if (x < a.pen || x >= a.pen + a.advance) return "its ink leaves its cell";
  for (auto [x, y] : b.ink)
    if (x < b.pen || x >= b.pen + b.advance) return "the next letter's ink enters its cell";
  // No blank column between them: ink side by side or corner to corner.
  for (auto [ax, ay] : a.ink)
    for (auto [bx, by] : b.ink)
      if (bx - ax <= 1 && std::abs(by - ay) <= 1) return "its ink touches the next letter's";
  return {};
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3f));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
  return s;
}

// Letters are drawn at their native size and magnified by a whole number
// with nearest-neighbour sampling, so two letters that touch at one size
// touch at every size: the check lays the text out once, natively.
TEST(TypeTest, NoShownLetterRunsIntoItsNeighbour) {
  const auto saved = game::settings::Current.Lang;
  const auto start = std::chrono::steady_clock::now();
  std::size_t pairs = 0;
  for (const auto& lang : kLangs) {
    game::settings::Current.Lang = lang;
    const auto face = util::fontutil::LoadFont();
    const auto texts = shownTexts(lang);
    EXPECT_GT(texts.size(), 150u) << lang;
    for (const auto& [where, text] : texts) {
      std::size_t from = 0, rowNo = 1;
      while (from <= text.size()) {
        std::size_t end = std::min(text.find('\n', from), text.size());
        const auto row = layRow(face, std::string_view(text).substr(from, end - from));
        for (std::size_t i = 0; i + 1 < row.size(); ++i, ++pairs)
          if (auto why = runsInto(row[i], row[i + 1]); !why.empty())
            ADD_FAILURE() << lang << " " << where << ": \"" << utf8(row[i].cp) << "\" (U+" << std::hex
                          << static_cast<unsigned>(row[i].cp) << std::dec << ") before \"" << utf8(row[i + 1].cp)
                          << "\", row " << rowNo << " letter " << i + 1 << ": " << why << " in \"" << text << "\"";
        from = end + 1;
        ++rowNo;
      }
    }
  }
  game::settings::Current.Lang = saved;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu neighbouring letters checked in %lld ms\n", pairs, static_cast<long long>(ms));
}

// The check itself: "拖" as the font ships it touches "到"; half-width
// letters keep their blank column at the left, so Latin runs are fine.
TEST(TypeTest, TouchingLettersAreFound) {
  Letter a{U'a', 0, 12, {{11, 5}}}, b{U'b', 12, 12, {{12, 6}}}, c{U'c', 12, 12, {{13, 5}}}, d{U'd', 12, 12, {{12, 8}}};
  EXPECT_EQ(runsInto(a, b), "its ink touches the next letter's");
  EXPECT_EQ(runsInto(a, c), "");
  EXPECT_EQ(runsInto(a, d), "");
  Letter wide{U'w', 0, 6, {{7, 5}}}, next{U'n', 6, 6, {}};
  EXPECT_EQ(runsInto(wide, next), "its ink leaves its cell");
  Letter early{U'e', 6, 6, {{5, 5}}};
  EXPECT_EQ(runsInto(Letter{U'p', 0, 6, {}}, early), "the next letter's ink enters its cell");
}

// Japanese and Chinese write a pause as "……": two full-width ellipses, which
// their faces draw as six dots centred on the line. Middle dots in a row
// ("・・・") read as a Japanese-only makeshift, and a lone "…" as half a pause.
TEST(TypeTest, EastAsianPausesAreWrittenAsEllipsisPairs) {
  for (const std::string lang : {"ja", "zh-cn", "zh-tw"})
    for (const auto& [where, text] : shownTexts(lang)) {
      EXPECT_EQ(text.find("・・"), std::string::npos) << lang << " " << where << ": \"" << text << "\"";
      int run = 0;
      for (std::size_t i = 0; i <= text.size();) {
        if (i < text.size() && util::DecodeUTF8(text, i) == U'…') {
          ++run;
          continue;
        }
        if (run % 2 != 0)
          ADD_FAILURE() << lang << " " << where << ": " << run << " \"…\" in a row in \"" << text << "\"";
        run = 0;
        if (i == text.size()) break;
      }
    }
}

}  // namespace
