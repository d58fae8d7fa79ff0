#pragma once
// The JSON files of the game: settings, save slots, item catalogues, cake
// configurations. All are decoded the same lenient way:
//   - object keys match field names without regard to ASCII case; keys that
//     name no field are ignored, and a missing key leaves its field alone;
//   - null leaves a field alone (a list or map given as null is emptied);
//   - a value of the wrong type is an error, but decoding goes on so the rest
//     is filled in; the first error is reported, with where it was:
//     `Survivors[1].Appeal: want a whole number, found "ten"`.
//
//   util::JsonDecoder dec;
//   dec.Object(root, {
//       {"Lang", [&](const util::JsonValue& v) { dec.String(v, s.Lang); }},
//       {"FXVolume", [&](const util::JsonValue& v) { dec.Int(v, s.FXVolume); }},
//   });
//   return dec.Result();
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"

namespace util {

// Members keep their order, so a key given twice takes its last value.
using JsonValue = nlohmann::ordered_json;

// Parses a whole text. Errors: `invalid JSON at line 3, column 7`,
// `invalid JSON: the text ends early`.
Result<JsonValue> ParseJson(std::string_view text);

// A JSON string literal; also escapes <, > and & as \u003c, \u003e and \u0026,
// as the save files always have.
std::string JsonQuote(std::string_view s);

class JsonDecoder {
 public:
  // What to do with one value; refers to a callable that outlives the call.
  class Fn {
   public:
    template <typename F>
      requires(!std::is_same_v<std::remove_cvref_t<F>, Fn>)
    Fn(F&& f)  // NOLINT: converts from any callable on purpose
        : obj_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* obj, const JsonValue& v) { (*static_cast<std::remove_reference_t<F>*>(obj))(v); }) {}
    void operator()(const JsonValue& v) const { call_(obj_, v); }

   private:
    void* obj_;
    void (*call_)(void*, const JsonValue&);
  };
  struct Field {
    std::string_view name;
    Fn decode;
  };

  // Decodes each member with the field of the same name (any case).
  void Object(const JsonValue& v, std::initializer_list<Field> fields);
  // Each member of a map with its key as written, null values included. A
  // null map changes nothing (a caller that empties it on null checks first).
  template <typename F>
  void Members(const JsonValue& v, F each);
  // `into` gets one element per item, each decoded over a default value;
  // null empties the list (or makes the optional list absent).
  template <typename T, typename F>
  void List(const JsonValue& v, std::vector<T>& into, F elem);
  template <typename T, typename F>
  void List(const JsonValue& v, std::optional<std::vector<T>>& into, F elem);

  void String(const JsonValue& v, std::string& into);
  void Int(const JsonValue& v, int& into);  // a whole number in int range
  void Bool(const JsonValue& v, bool& into);

  // An error of the caller's own about the current value (e.g. a date that
  // does not parse); it is reported with the place, like a type error.
  void Fail(std::string_view what);
  // A value of the wrong kind; `want` reads "a string", "an object", ...
  void TypeError(const JsonValue& v, std::string_view want);

  Status Result() const;

 private:
  // The place being decoded, as "Survivors[1].Appeal".
  void enter(std::string_view key);
  void enter(std::size_t index);
  void leave(std::size_t mark) { path_.resize(mark); }

  std::string path_;
  std::optional<Error> err_;
};

template <typename F>
void JsonDecoder::Members(const JsonValue& v, F each) {
  if (v.is_null()) return;
  if (!v.is_object()) return TypeError(v, "an object");
  for (auto it = v.begin(); it != v.end(); ++it) {
    std::size_t mark = path_.size();
    enter(it.key());
    each(it.key(), it.value());
    leave(mark);
  }
}

template <typename T, typename F>
void JsonDecoder::List(const JsonValue& v, std::vector<T>& into, F elem) {
  if (v.is_null()) {
    into.clear();
    return;
  }
  if (!v.is_array()) return TypeError(v, "a list");
  std::vector<T> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::size_t mark = path_.size();
    enter(i);
    T x{};
    elem(v[i], x);
    out.push_back(std::move(x));
    leave(mark);
  }
  into = std::move(out);
}

template <typename T, typename F>
void JsonDecoder::List(const JsonValue& v, std::optional<std::vector<T>>& into, F elem) {
  if (v.is_null()) {
    into.reset();
    return;
  }
  if (!v.is_array()) return TypeError(v, "a list");
  if (!into) into.emplace();
  List(v, *into, elem);
}

}  // namespace util
