#include "base/json.h"

#include <climits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.h"

namespace util {

namespace {

// Builds the document bottom-up. nlohmann's own builder looks each new key up
// in the object's member list, which makes an object of n keys cost n^2; here
// a key is looked up in a hash index of its object instead. A key given twice
// keeps its first place and takes its last value, as before.
class Builder final : public nlohmann::json_sax<JsonValue> {
 public:
  bool null() override { return put(JsonValue(nullptr)); }
  bool boolean(bool v) override { return put(JsonValue(v)); }
  bool number_integer(number_integer_t v) override { return put(JsonValue(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(JsonValue(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(JsonValue(v)); }
  bool string(string_t& v) override { return put(JsonValue(std::move(v))); }
  bool binary(binary_t& v) override { return put(JsonValue::binary(std::move(v))); }
  bool start_object(std::size_t) override {
    stack_.push_back({JsonValue::object(), {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    stack_.push_back({JsonValue::array(), {}, {}});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (const auto* pe = dynamic_cast<const JsonValue::parse_error*>(&ex)) byte = pe->byte;
    return false;
  }

  JsonValue root;
  std::size_t byte = 0;

 private:
  struct Open {
    JsonValue value;
    std::string key;                                       // objects: the key of the next value
    std::unordered_map<std::string, std::size_t> index;    // objects of many keys: key -> place
  };

  bool put(JsonValue v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    Open& top = stack_.back();
    if (top.value.is_array()) {
      top.value.get_ref<JsonValue::array_t&>().push_back(std::move(v));
      return true;
    }
    // The member list as the vector it is (ordered_map's [] takes a key).
    auto& members = static_cast<JsonValue::object_t::Container&>(top.value.get_ref<JsonValue::object_t&>());
    // Most objects have a handful of keys: a scan is cheaper than an index
    // until there are more.
    constexpr std::size_t kScanned = 16;
    std::size_t at = members.size();
    if (members.size() <= kScanned) {
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == top.key) at = i;
    } else {
      if (top.index.empty()) {
        top.index.reserve(4 * kScanned);
        for (std::size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
      }
      at = top.index.try_emplace(top.key, members.size()).first->second;
    }
    if (at < members.size())
      members[at].second = std::move(v);
    else
      members.emplace_back(std::move(top.key), std::move(v));
    return true;
  }

  bool close() {
    JsonValue done = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(done));
  }

  std::vector<Open> stack_;
};

}  // namespace

Result<JsonValue> ParseJson(std::string_view text) {
  Builder b;
  bool ok = false;
  try {
    ok = JsonValue::sax_parse(text, &b);
  } catch (const JsonValue::exception&) {
    return Fail("invalid JSON");
  }
  if (ok) return std::move(b.root);
  // b.byte counts from 1 and points at the byte that could not be read.
  std::size_t at = b.byte > 0 ? b.byte - 1 : 0;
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
