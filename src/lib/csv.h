#pragma once
// The CSV dialect of every script and catalogue file of the asset tree, and
// the ways to open such files.
//
// Dialect (written here on purpose; content authors rely on every detail):
//   - fields are separated by commas; a record ends at LF or CR LF (a CR right
//     before an LF is dropped, also inside quoted fields; a CR at the very end
//     of the input is dropped too);
//   - a field may be quoted: inside, commas and line breaks belong to the field
//     and "" stands for one quote;
//   - a quote inside a field that does not begin with one, and any text after
//     a closing quote, is an error; so is a quote that is never closed;
//   - a line whose very first character is '#' is a comment (a '#' after
//     spaces is data);
//   - empty lines are skipped; records may have any number of fields; spaces
//     belong to the fields.
// Errors name the line and column (both from 1; the column counts characters
// of UTF-8 text): "csv line 3, column 7: quote in an unquoted field", with the
// file in front when the reader has one ("demo/x.csv: csv line 3, ...").
//
// API:
//   CSVReader r(text);                  // over any text (tests, fuzzers)
//   while (true) { auto rec = r.Read(); if (!rec) error; if (!*rec) end; use **rec; }
//   r.ReadAll()                         // every remaining record
//   OpenCSV(fs, "scripts/prod/en/speakers.csv", /*hasHeader=*/true)
//   OpenCSV("some/path.csv", hasHeader)  // the asset tree (ReadFile)
//   OpenDataCSV("musics.csv", true)      // "data/musics.csv" of the asset tree
//   FormatRow(row)                       // "[a b c]", how rows appear in messages
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "lib/fs.h"

namespace lib {

using Record = std::vector<std::string>;

class CSVReader {
 public:
  // Reads `data`; `keepAlive` (optional) owns the bytes when nothing else does.
  explicit CSVReader(std::string_view data, std::shared_ptr<const void> keepAlive = {});
  // Owns its text.
  static CSVReader FromString(std::string text);
  // The file named in front of error messages (OpenCSV sets it).
  void SetName(std::string name) { name_ = std::move(name); }

  // The next record; std::nullopt at the end of the input. After an error the
  // reader stays at the end.
  util::Result<std::optional<Record>> Read();
  util::Result<std::vector<Record>> ReadAll();

  // Line (from 1) where the last record returned began.
  int RecordLine() const { return recordLine_; }

 private:
  util::Error errorAt(std::size_t pos, std::string_view what) const;
  std::pair<int, int> position(std::size_t pos) const;

  std::shared_ptr<const void> keepAlive_;
  std::string name_;
  std::string_view data_;
  std::size_t pos_ = 0;
  int line_ = 1;  // line of data_[pos_]
  int recordLine_ = 0;
};

// Opens `name` in `fs`; with hasHeader the first record is read and dropped
// (an error reading it is returned).
util::Result<CSVReader> OpenCSV(const FileSystem& fs, std::string_view name, bool hasHeader);
util::Result<CSVReader> OpenCSV(std::string_view name, bool hasHeader);
// OpenCSV on "data/<name>" of the asset tree.
util::Result<CSVReader> OpenDataCSV(std::string_view name, bool hasHeader);

// A row as messages print it: its fields in square brackets, single spaces.
std::string FormatRow(const Record& row);

}  // namespace lib
