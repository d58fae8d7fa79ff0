#include "lib/csv.h"

#include <expected>
#include <optional>

#include <fmt/format.h>

namespace lib {

CSVReader::CSVReader(std::string_view data, std::shared_ptr<const void> keepAlive)
    : keepAlive_(std::move(keepAlive)), data_(data) {}

CSVReader CSVReader::FromString(std::string text) {
  auto owned = std::make_shared<const std::string>(std::move(text));
  std::string_view view(*owned);
  return CSVReader(view, std::move(owned));
}

util::Error CSVReader::errorAt(std::size_t pos, std::string_view what) const {
  // Callers pass positions on the current line, or save their own (see the
  // unterminated quote below).
  auto [line, col] = position(pos);
  std::string text = fmt::format("csv line {}, column {}: {}", line, col, what);
  if (!name_.empty()) text = name_ + ": " + text;
  return util::Error(std::move(text));
}

std::pair<int, int> CSVReader::position(std::size_t pos) const {
  // Walk back to the start of pos's line: errors are rare, so this need not be fast.
  int line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < pos && i < data_.size(); ++i)
    if (data_[i] == '\n') {
      ++line;
      start = i + 1;
    }
  int col = 1;
  for (std::size_t i = start; i < pos && i < data_.size(); ++i)
    if ((static_cast<unsigned char>(data_[i]) & 0xC0) != 0x80) ++col;
  return {line, col};
}

namespace {

// The reader's place while it reads one record: the text, the position and
// the line of that position (both the reader's own).
struct Cursor {
  std::string_view data;
  std::size_t& pos;
  int& line;

  bool crlfAt(std::size_t i) const { return data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n'; }
  void newline(std::size_t next) {
    pos = next;
    ++line;
  }
};

// What is wrong and where; the reader names the file, line and column.
struct Fault {
  std::size_t at;
  const char* what;
};

enum class After { NextField, EndOfRecord };

// From the start of a line, past comment and empty lines; false at the end of the text.
bool skipBlankLines(Cursor& c) {
  const std::size_t n = c.data.size();
  while (true) {
    if (c.pos >= n) return false;
    char ch = c.data[c.pos];
    if (ch == '#') {
      std::size_t nl = c.data.find('\n', c.pos);
      if (nl == std::string_view::npos) {
        c.pos = n;
        return false;
      }
      c.newline(nl + 1);
      continue;
    }
    if (ch == '\n') {
      c.newline(c.pos + 1);
      continue;
    }
    if (c.crlfAt(c.pos)) {
      c.newline(c.pos + 2);
      continue;
    }
    if (ch == '\r' && c.pos + 1 == n) {  // a lone CR at the very end
      c.pos = n;
      return false;
    }
    return true;
  }
}

// A quoted field from its opening quote to its closing one: "" is a quote,
// a line end inside is "\n" (a lone CR stays).
std::optional<Fault> readQuoted(Cursor& c, std::string& field) {
  const std::size_t n = c.data.size();
  const std::size_t quote = c.pos;
  ++c.pos;
  while (true) {
    if (c.pos >= n) return Fault{quote, "quoted field never closed"};
    std::size_t stop = c.data.find_first_of("\"\r\n", c.pos);
    if (stop == std::string_view::npos) {
      c.pos = n;
      continue;
    }
    field.append(c.data.substr(c.pos, stop - c.pos));
    c.pos = stop;
    char ch = c.data[c.pos];
    if (ch == '"') {
      if (c.pos + 1 < n && c.data[c.pos + 1] == '"') {
        field.push_back('"');
        c.pos += 2;
        continue;
      }
      ++c.pos;
      return std::nullopt;
    }
    if (ch == '\r') {
      if (c.crlfAt(c.pos)) {
        field.push_back('\n');
        c.newline(c.pos + 2);
      } else {
        field.push_back('\r');
        ++c.pos;
      }
      continue;
    }
    field.push_back('\n');
    c.newline(c.pos + 1);
  }
}

// After a closing quote only a separator or the end of the record may follow.
std::expected<After, Fault> afterQuoted(Cursor& c) {
  const std::size_t n = c.data.size();
  if (c.pos >= n) return After::EndOfRecord;
  char ch = c.data[c.pos];
  if (ch == ',') {
    ++c.pos;
    return After::NextField;
  }
  if (ch == '\n') {
    c.newline(c.pos + 1);
    return After::EndOfRecord;
  }
  if (c.crlfAt(c.pos)) {
    c.newline(c.pos + 2);
    return After::EndOfRecord;
  }
  if (ch == '\r' && c.pos + 1 == n) {
    c.pos = n;
    return After::EndOfRecord;
  }
  return std::unexpected(Fault{c.pos, "text after a closing quote"});
}

// An unquoted field: up to a comma or the end of the line (a CR inside is data).
std::expected<After, Fault> readUnquoted(Cursor& c, Record& rec) {
  const std::size_t n = c.data.size();
  const std::size_t start = c.pos;
  while (true) {
    std::size_t stop = c.data.find_first_of(",\n\r\"", c.pos);
    if (stop == std::string_view::npos) {
      rec.emplace_back(c.data.substr(start));
      c.pos = n;
      return After::EndOfRecord;
    }
    char ch = c.data[stop];
    if (ch == '"') return std::unexpected(Fault{stop, "quote in an unquoted field"});
    if (ch == '\r') {
      bool crlf = c.crlfAt(stop);
      if (!crlf && stop + 1 < n) {  // a CR inside a field is data
        c.pos = stop + 1;
        continue;
      }
      rec.emplace_back(c.data.substr(start, stop - start));
      if (crlf)
        c.newline(stop + 2);
      else
        c.pos = n;
      return After::EndOfRecord;
    }
    rec.emplace_back(c.data.substr(start, stop - start));
    if (ch == '\n') {
      c.newline(stop + 1);
      return After::EndOfRecord;
    }
    c.pos = stop + 1;  // a comma: another field follows, maybe empty
    return After::NextField;
  }
}

}  // namespace

util::Result<std::optional<Record>> CSVReader::Read() {
  Cursor c{data_, pos_, line_};
  auto fail = [&](Fault f) -> util::Result<std::optional<Record>> {
    pos_ = data_.size();  // the reader stays at the end after an error
    return std::unexpected(errorAt(f.at, f.what));
  };
  if (!skipBlankLines(c)) return std::optional<Record>();
  recordLine_ = line_;
  Record rec;
  while (true) {
    std::expected<After, Fault> next;
    if (pos_ < data_.size() && data_[pos_] == '"') {
      std::string field;
      if (auto fault = readQuoted(c, field)) return fail(*fault);
      rec.push_back(std::move(field));
      next = afterQuoted(c);
    } else {
      next = readUnquoted(c, rec);
    }
    if (!next) return fail(next.error());
    if (*next == After::EndOfRecord) return std::optional<Record>(std::move(rec));
  }
}

util::Result<std::vector<Record>> CSVReader::ReadAll() {
  std::vector<Record> out;
  while (true) {
    TRY_ASSIGN(auto r, Read());
    if (!r) return out;
    out.push_back(std::move(*r));
  }
}

util::Result<CSVReader> OpenCSV(const FileSystem& fs, std::string_view name, bool hasHeader) {
  TRY_ASSIGN(auto data, fs.ReadFile(name));
  CSVReader r(data);
  r.SetName(&fs == &AssetFS() ? FsPath(name) : std::string(name));
  if (hasHeader) TRY(r.Read());
  return r;
}

util::Result<CSVReader> OpenCSV(std::string_view name, bool hasHeader) { return OpenCSV(AssetFS(), name, hasHeader); }

util::Result<CSVReader> OpenDataCSV(std::string_view name, bool hasHeader) {
  return OpenCSV(fmt::format("data/{}", name), hasHeader);
}

std::string FormatRow(const Record& row) {
  std::string s = "[";
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) s.push_back(' ');
    s += row[i];
  }
  s.push_back(']');
  return s;
}

}  // namespace lib
