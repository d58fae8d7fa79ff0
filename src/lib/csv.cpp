#include "lib/csv.h"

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

util::Result<std::optional<Record>> CSVReader::Read() {
  const std::size_t n = data_.size();
  auto newline = [&](std::size_t next) {
    pos_ = next;
    ++line_;
  };
  auto fail = [&](util::Error e) -> util::Result<std::optional<Record>> {
    pos_ = n;  // the reader stays at the end after an error
    return std::unexpected(std::move(e));
  };

  // Skip comments and empty lines; pos_ is always at the start of a line here.
  while (true) {
    if (pos_ >= n) return std::optional<Record>();
    char c = data_[pos_];
    if (c == '#') {
      std::size_t nl = data_.find('\n', pos_);
      if (nl == std::string_view::npos) {
        pos_ = n;
        return std::optional<Record>();
      }
      newline(nl + 1);
      continue;
    }
    if (c == '\n') {
      newline(pos_ + 1);
      continue;
    }
    if (c == '\r' && pos_ + 1 < n && data_[pos_ + 1] == '\n') {
      newline(pos_ + 2);
      continue;
    }
    if (c == '\r' && pos_ + 1 == n) {  // a lone CR at the very end
      pos_ = n;
      return std::optional<Record>();
    }
    break;
  }

  recordLine_ = line_;
  Record rec;
  while (true) {
    std::string field;
    if (pos_ < n && data_[pos_] == '"') {
      const std::size_t quote = pos_;
      ++pos_;
      while (true) {
        if (pos_ >= n) return fail(errorAt(quote, "quoted field never closed"));
        std::size_t stop = data_.find_first_of("\"\r\n", pos_);
        if (stop == std::string_view::npos) {
          pos_ = n;
          continue;
        }
        field.append(data_.substr(pos_, stop - pos_));
        pos_ = stop;
        char c = data_[pos_];
        if (c == '"') {
          if (pos_ + 1 < n && data_[pos_ + 1] == '"') {
            field.push_back('"');
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        if (c == '\r') {
          if (pos_ + 1 < n && data_[pos_ + 1] == '\n') {
            field.push_back('\n');
            newline(pos_ + 2);
          } else {
            field.push_back('\r');
            ++pos_;
          }
          continue;
        }
        field.push_back('\n');
        newline(pos_ + 1);
      }
      rec.push_back(std::move(field));
      // After the closing quote only a separator or the end of the record may follow.
      if (pos_ >= n) return std::optional<Record>(std::move(rec));
      char c = data_[pos_];
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '\n') {
        newline(pos_ + 1);
        return std::optional<Record>(std::move(rec));
      }
      if (c == '\r' && pos_ + 1 < n && data_[pos_ + 1] == '\n') {
        newline(pos_ + 2);
        return std::optional<Record>(std::move(rec));
      }
      if (c == '\r' && pos_ + 1 == n) {
        pos_ = n;
        return std::optional<Record>(std::move(rec));
      }
      return fail(errorAt(pos_, "text after a closing quote"));
    }

    // Unquoted: up to a comma or the end of the line.
    std::size_t start = pos_;
    while (true) {
      std::size_t stop = data_.find_first_of(",\n\r\"", pos_);
      if (stop == std::string_view::npos) {
        rec.emplace_back(data_.substr(start));
        pos_ = n;
        return std::optional<Record>(std::move(rec));
      }
      char c = data_[stop];
      if (c == '"') return fail(errorAt(stop, "quote in an unquoted field"));
      if (c == '\r') {
        bool crlf = stop + 1 < n && data_[stop + 1] == '\n';
        if (!crlf && stop + 1 < n) {  // a CR inside a field is data
          pos_ = stop + 1;
          continue;
        }
        rec.emplace_back(data_.substr(start, stop - start));
        if (crlf)
          newline(stop + 2);
        else
          pos_ = n;
        return std::optional<Record>(std::move(rec));
      }
      rec.emplace_back(data_.substr(start, stop - start));
      if (c == '\n') {
        newline(stop + 1);
        return std::optional<Record>(std::move(rec));
      }
      pos_ = stop + 1;  // a comma: another field follows, maybe empty
      break;
    }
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
