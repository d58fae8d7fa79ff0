#include "base/json.h"

#include <climits>

#include <fmt/format.h>

#include "base/utf8.h"

namespace util {

Result<JsonValue> ParseJson(std::string_view text) {
  try {
    return JsonValue::parse(text);
  } catch (const JsonValue::parse_error& e) {
    // e.byte counts from 1 and points at the byte that could not be read.
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    if (at >= text.size()) return Fail("invalid JSON: the text ends early");
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++column;  // characters, not bytes
      }
    }
    return Failf("invalid JSON at line {}, column {}", line, column);
  } catch (const JsonValue::exception&) {
    return Fail("invalid JSON");
  }
}

std::string JsonQuote(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  out += "\"";
  return out;
}

void JsonDecoder::Object(const JsonValue& v, std::initializer_list<Field> fields) {
  if (v.is_null()) return;
  if (!v.is_object()) return TypeError(v, "an object");
  for (auto it = v.begin(); it != v.end(); ++it) {
    for (const Field& f : fields) {
      if (!EqualFold(f.name, it.key())) continue;
      std::size_t mark = path_.size();
      enter(it.key());
      f.decode(it.value());
      leave(mark);
      break;
    }
  }
}

void JsonDecoder::String(const JsonValue& v, std::string& into) {
  if (v.is_null()) return;
  if (!v.is_string()) return TypeError(v, "a string");
  into = v.get_ref<const std::string&>();
}

void JsonDecoder::Int(const JsonValue& v, int& into) {
  if (v.is_null()) return;
  if (v.is_number_unsigned()) {
    if (auto u = v.get<std::uint64_t>(); u <= static_cast<std::uint64_t>(INT_MAX)) {
      into = static_cast<int>(u);
      return;
    }
  } else if (v.is_number_integer()) {
    if (auto x = v.get<std::int64_t>(); x >= INT_MIN && x <= INT_MAX) {
      into = static_cast<int>(x);
      return;
    }
  }
  TypeError(v, "a whole number");
}

void JsonDecoder::Bool(const JsonValue& v, bool& into) {
  if (v.is_null()) return;
  if (!v.is_boolean()) return TypeError(v, "true or false");
  into = v.get<bool>();
}

void JsonDecoder::Fail(std::string_view what) {
  if (err_) return;
  err_ = Error(path_.empty() ? std::string(what) : fmt::format("{}: {}", path_, what));
}

void JsonDecoder::TypeError(const JsonValue& v, std::string_view want) {
  if (err_) return;
  std::string found;
  switch (v.type()) {
    case JsonValue::value_t::object: found = "an object"; break;
    case JsonValue::value_t::array: found = "a list"; break;
    case JsonValue::value_t::string: found = v.dump(); break;
    default: found = v.dump(); break;  // numbers, true, false, null as written
  }
  if (found.size() > 40) {  // cut on a character boundary
    std::size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(found[cut]) & 0xC0) == 0x80) --cut;
    found = found.substr(0, cut) + "...";
  }
  Fail(fmt::format("want {}, found {}", want, found));
}

Status JsonDecoder::Result() const {
  if (err_) return std::unexpected(*err_);
  return {};
}

void JsonDecoder::enter(std::string_view key) {
  if (!path_.empty()) path_ += '.';
  path_ += key;
}

void JsonDecoder::enter(std::size_t index) { path_ += fmt::format("[{}]", index); }

}  // namespace util
