// Line wrapping for dialogue: whole messages are wrapped once, before they
// are revealed letter by letter, so words never jump between rows.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <utf8proc.h>

#include "game/util/fontutil/fontutil.h"
#include "base/utf8.h"

namespace util::fontutil {

int DisplayWidth(char32_t cp) {
  // utf8proc's table: wide and fullwidth 2, combining/format/control 0, and
  // East Asian Ambiguous ("…", "―", "—") 1.
  int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
  return w < 0 ? 0 : w;
}

int StringWidth(std::string_view s) {
  int w = 0;
  for (std::size_t i = 0; i < s.size();) w += DisplayWidth(util::DecodeUTF8(s, i));
  return w;
}

namespace {

bool eastAsian(std::string_view lang) {
  std::string_view prefix = lang.substr(0, 2);
  return prefix == "zh" || prefix == "ja";
}

// Ellipses and dashes, which Japanese and Chinese faces draw full-width: a
// run of them reads as one mark ("……", "――").
bool isPauseMark(char32_t cp) { return cp == U'…' || cp == U'―' || cp == U'—' || cp == U'─'; }

}  // namespace

int StringWidth(std::string_view s, std::string_view lang) {
  if (!eastAsian(lang)) return StringWidth(s);
  int w = 0;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = util::DecodeUTF8(s, i);
    w += isPauseMark(cp) ? 2 : DisplayWidth(cp);
  }
  return w;
}

namespace {

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(sep, start);
    if (end == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
}

// A cluster is as wide as its first code point of non-zero width.
int clusterWidth(std::string_view word) {
  int total = 0, cluster = 0;
  bool clusterSized = false;
  utf8proc_int32_t prev = -1, state = 0;
  for (std::size_t i = 0; i < word.size();) {
    auto cp = static_cast<utf8proc_int32_t>(util::DecodeUTF8(word, i));
    if (prev >= 0 && utf8proc_grapheme_break_stateful(prev, cp, &state)) {
      total += cluster;
      cluster = 0;
      clusterSized = false;
    }
    int w = DisplayWidth(static_cast<char32_t>(cp));
    if (!clusterSized && w != 0) {
      cluster = w;
      clusterSized = true;
    }
    prev = cp;
  }
  return total + cluster;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0, start = std::string_view::npos;
  while (i < line.size()) {
    std::size_t at = i;
    bool space = util::IsUnicodeSpace(util::DecodeUTF8(line, i));
    if (space && start != std::string_view::npos) {
      out.push_back(line.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) out.push_back(line.substr(start));
  return out;
}

std::string wrapEnglish(std::string_view text, int width) {
  std::string out;
  bool firstRow = true;
  auto newRow = [&] {
    if (!firstRow) out += '\n';
    firstRow = false;
  };
  for (std::string_view line : split(text, '\n')) {
    auto ws = words(line);
    if (ws.empty()) {
      newRow();
      continue;
    }
    int rowWidth = 0;
    for (std::size_t k = 0; k < ws.size(); ++k) {
      int w = clusterWidth(ws[k]);
      if (k > 0 && rowWidth + 1 + w <= width) {
        out += ' ';
        rowWidth += 1 + w;
      } else {
        newRow();
        rowWidth = w;
      }
      out += ws[k];
    }
  }
  return out;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The marks that may not begin a row, in the order they are tried.
constexpr std::array<std::string_view, 9> kLineStartMarks = {"。", "、", "，", "？", "！", "?", "..", ".", "—"};

// Japanese also keeps small kana and the prolonged sound mark off the start
// of a row.
constexpr std::array<std::string_view, 23> kJapaneseLineStartMarks = {
    "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ",
    "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "ー"};

// The mark the row begins with, or "" when the row may stay as it is.
std::string_view getKinsokuCode(std::string_view row, bool japanese) {
  if (startsWith(row, "...") || startsWith(row, "――――")) return {};
  for (std::string_view m : kLineStartMarks)
    if (startsWith(row, m)) return m;
  if (japanese)
    for (std::string_view m : kJapaneseLineStartMarks)
      if (startsWith(row, m)) return m;
  return {};
}

// The run of pause marks the row begins with ("" when none).
std::string_view leadingPauseRun(std::string_view row) {
  std::size_t i = 0, end = 0;
  while (i < row.size() && isPauseMark(util::DecodeUTF8(row, i))) end = i;
  return row.substr(0, end);
}

struct Row {
  std::string text;
  bool broken = false;  // made by the width, not by a "\n" of the text
};

std::string wrapCJK(std::string_view text, int width, bool japanese) {
  std::vector<Row> rows(1);
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t at = i;
    char32_t cp = util::DecodeUTF8(text, i);
    if (cp == '\n') {
      rows.push_back({});
      count = 0;
      continue;
    }
    int w = isPauseMark(cp) ? 2 : DisplayWidth(cp);
    // A character wider than the whole row stays on the row it opens.
    if (count + w > width && count > 0) {
      rows.push_back({{}, true});
      count = 0;
    }
    rows.back().text += text.substr(at, i - at);
    count += w;
  }
  for (std::size_t i = 1; i < rows.size();) {
    std::string& row = rows[i].text;
    bool moved = false;
    if (std::string_view mark = getKinsokuCode(row, japanese); !mark.empty()) {
      rows[i - 1].text += mark;
      row.erase(0, mark.size());
      moved = true;
    }
    // A run of pauses is never split and never begins a row the width made:
    // the whole run ends the row before.
    if (std::string_view run = leadingPauseRun(row); rows[i].broken && !run.empty()) {
      rows[i - 1].text += run;
      row.erase(0, run.size());
      moved = true;
    }
    if (moved && row.empty())
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));  // the next row is examined in its place
    else
      ++i;
  }
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += '\n';
    out += rows[i].text;
  }
  return out;
}

}  // namespace

std::string WrapText(std::string_view text, int width, std::string_view lang) {
  if (eastAsian(lang)) return wrapCJK(text, width, lang.substr(0, 2) == "ja");
  return wrapEnglish(text, width);
}

}  // namespace util::fontutil
