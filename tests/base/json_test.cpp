/*
 * Tests the game's JSON layer: ParseJson turns text into a tree, JsonDecoder walks that tree into
 * C++ structs through per-key callbacks, and JsonQuote escapes strings. The decode helper wires
 * Owner and Pet fields to decoder calls. Each test passes text through it, then checks the
 * returned error text and what the struct holds afterwards. Decoding goes on past a wrong type,
 * and Result reports the first error found.
 */
#include "base/json.h"

#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using util::JsonDecoder;
using util::JsonValue;

struct Pet {
  std::string Name;
  int Age = 0;
  bool Tame = false;
  bool operator==(const Pet&) const = default;
};

// Name and Tags start non-empty, so a test can tell a field left alone from one that was
// overwritten or emptied.
struct Owner {
  std::string Name = "start";
  std::optional<std::vector<Pet>> Pets;
  std::vector<std::string> Tags = {"kept"};
  std::map<std::string, int> Scores;
};

// Decodes text over `into` as the game's files are decoded; returns the error text.
std::string decode(const std::string& text, Owner& into) {
  // A syntax error returns before any decoding, so into is left untouched.
  auto root = util::ParseJson(text);
  if (!root) return root.error().Text();
  JsonDecoder dec;
  dec.Object(*root, {
      {"Name", [&](const JsonValue& v) { dec.String(v, into.Name); }},
      {"Pets",
       [&](const JsonValue& v) {
         // Each element is decoded into its own Pet by the lambda; a null element stays a
         // default-constructed Pet, as the null test shows.
         dec.List(v, into.Pets, [&](const JsonValue& e, Pet& p) {
           dec.Object(e, {
               {"Name", [&](const JsonValue& x) { dec.String(x, p.Name); }},
               {"Age", [&](const JsonValue& x) { dec.Int(x, p.Age); }},
               {"Tame", [&](const JsonValue& x) { dec.Bool(x, p.Tame); }},
           });
         });
       }},
      {"Tags",
       [&](const JsonValue& v) {
         dec.List(v, into.Tags, [&](const JsonValue& e, std::string& s) { dec.String(e, s); });
       }},
      {"Scores",
       [&](const JsonValue& v) {
         // Scores[k] creates or overwrites only the keys present in the text, so existing entries
         // not named survive and the maps merge.
         dec.Members(v, [&](const std::string& k, const JsonValue& x) { dec.Int(x, into.Scores[k]); });
       }},
  });
  // Read only after the whole tree has been walked, so fields after a bad value are still filled
  // in.
  auto st = dec.Result();
  return st ? "" : st.error().Text();
}

TEST(JsonDecoder, KeysMatchWithoutCaseAndUnknownOrMissingKeysChangeNothing) {
  Owner o;
  // "Other" is unknown and skipped along with its nested list and object; the missing Aes and Tame
  // keep their defaults 0 and false.
  EXPECT_EQ(decode(R"({"NAME": "Ann", "pets": [{"name": "Rex", "aGe": 3}], "Other": [1, {"x": 2}]})", o), "");
  EXPECT_EQ(o.Name, "Ann");
  EXPECT_EQ(o.Pets, (std::vector<Pet>{{"Rex", 3, false}}));
  EXPECT_EQ(o.Tags, std::vector<std::string>{"kept"});
}

TEST(JsonDecoder, NullLeavesAFieldButEmptiesAList) {
  Owner o;
  o.Pets = std::vector<Pet>{{"Old", 1, true}};
  // A null scalar keeps "start", a null optional list resets Pets, and a null plain list empties
  // Tags.
  EXPECT_EQ(decode(R"({"Name": null, "Pets": null, "Tags": null})", o), "");
  EXPECT_EQ(o.Name, "start");
  EXPECT_FALSE(o.Pets.has_value());
  EXPECT_TRUE(o.Tags.empty());
  // A null top level or a null list element is a zero value, not an error.
  EXPECT_EQ(decode("null", o), "");
  EXPECT_EQ(decode(R"({"Pets": [null, {"Name": "B"}]})", o), "");
  EXPECT_EQ(o.Pets, (std::vector<Pet>{{}, {"B", 0, false}}));
}

TEST(JsonDecoder, LaterDuplicateKeyWinsAndMapsMerge) {
  Owner o;
  o.Scores = {{"a", 1}, {"b", 2}};
  EXPECT_EQ(decode(R"({"name": "x", "Name": "y", "Scores": {"b": 5, "c": 6}})", o), "");
  EXPECT_EQ(o.Name, "y");
  EXPECT_EQ(o.Scores, (std::map<std::string, int>{{"a", 1}, {"b", 5}, {"c", 6}}));
}

// A key given twice keeps its first place and takes its last value, in small
// objects and in objects of many keys (which are looked up another way).
TEST(ParseJson, RepeatedKeysKeepTheirFirstPlaceAndTheirLastValue) {
  for (int keys : {3, 17, 40, 5000}) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += fmt::format("\"k{}\":{},", i, i);
    text += "\"k0\":-1,\"k1\":-2}";
    auto root = util::ParseJson(text);
    ASSERT_TRUE(root) << keys;
    // The text holds keys entries plus repeats of k0 and k1, so a size equal to keys shows the
    // repeats merged into existing places.
    ASSERT_EQ(root->size(), static_cast<std::size_t>(keys)) << keys;
    auto it = root->begin();
    EXPECT_EQ(it.key(), "k0");
    EXPECT_EQ(*it, -1);
    ++it;
    EXPECT_EQ(it.key(), "k1");
    EXPECT_EQ(*it, -2);
    EXPECT_EQ(std::prev(root->end()).key(), fmt::format("k{}", keys - 1));
    EXPECT_EQ(root->at(fmt::format("k{}", keys - 1)), keys - 1);
  }
  // Nested containers close into their parents.
  auto nested = util::ParseJson(R"({"a":[1,{"b":[]},[[]]],"c":{"d":{"e":null}},"a":[2]})");
  ASSERT_TRUE(nested);
  // The later "a":[2] replaces the whole earlier array, nested object included.
  EXPECT_EQ(nested->dump(), R"({"a":[2],"c":{"d":{"e":null}}})");
  auto scalar = util::ParseJson(" 7 ");
  ASSERT_TRUE(scalar);
  EXPECT_EQ(*scalar, 7);
}

TEST(JsonDecoder, WrongTypesAreReportedWithTheirPlaceAfterTheRestIsDecoded) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"[1]", "want an object, found a list"},
      {R"({"Name": 5})", "Name: want a string, found 5"},
      {R"({"Pets": {}})", "Pets: want a list, found an object"},
      {R"({"Pets": [{}, {"Age": "ten"}]})", R"(Pets[1].Age: want a whole number, found "ten")"},
      {R"({"Pets": [{"Age": 1.5}]})", "Pets[0].Age: want a whole number, found 1.5"},
      {R"({"Pets": [{"Age": 2147483648}]})", "Pets[0].Age: want a whole number, found 2147483648"},
      {R"({"Pets": [{"Tame": 1}]})", "Pets[0].Tame: want true or false, found 1"},
      {R"({"Scores": {"a": true}})", "Scores.a: want a whole number, found true"},
      {R"({"Pets": [{"Age": "0123456789012345678901234567890123456789"}]})",
       R"(Pets[0].Age: want a whole number, found "012345678901234567890123456789012345...)"},
  };
  for (const auto& c : cases) {
    // A fresh Owner per case keeps one case's decoded fields from leaking into the next.
    Owner o;
    EXPECT_EQ(decode(c.text, o), c.want) << c.text;
  }
  // The first error is the one reported; what follows is still decoded.
  Owner o;
  // Pets[0].Age is also wrong, but only the first error, on Name, is reported, and Rex is still
  // read after the bad Age.
  EXPECT_EQ(decode(R"({"Name": 1, "Pets": [{"Age": "x", "Name": "Rex"}], "Tags": ["t"]})", o),
            "Name: want a string, found 1");
  EXPECT_EQ(o.Pets, (std::vector<Pet>{{"Rex", 0, false}}));
  EXPECT_EQ(o.Tags, std::vector<std::string>{"t"});
}

TEST(JsonDecoder, BoundsOfWholeNumbers) {
  Owner o;
  // The accepted range is exactly the 32-bit int range; 2147483648 is rejected in the wrong-type
  // cases.
  EXPECT_EQ(decode(R"({"Pets": [{"Age": -2147483648}, {"Age": 2147483647}]})", o), "");
  EXPECT_EQ((*o.Pets)[0].Age, -2147483648LL);
  EXPECT_EQ((*o.Pets)[1].Age, 2147483647);
}

TEST(ParseJson, SyntaxErrorsNameTheirPlace) {
  EXPECT_EQ(util::ParseJson("{\"a\":").error().Text(), "invalid JSON: the text ends early");
  EXPECT_EQ(util::ParseJson("").error().Text(), "invalid JSON: the text ends early");
  // The place is the first character that could not be read; columns count
  // characters.
  EXPECT_EQ(util::ParseJson("{\n  \"a\": tru,\n}").error().Text(), "invalid JSON at line 2, column 11");
  // "あ" is three bytes but one column, so x lands in column 7, not 9.
  EXPECT_EQ(util::ParseJson("[\"\xe3\x81\x82\", x]").error().Text(), "invalid JSON at line 1, column 7");
  EXPECT_TRUE(util::ParseJson(" {} "));
}

TEST(JsonQuote, EscapesAsTheSaveFilesHave) {
  EXPECT_EQ(util::JsonQuote("a\"b\\c\n<&>\x01é"), "\"a\\\"b\\\\c\\n\\u003c\\u0026\\u003e\\u0001é\"");
}

}  // namespace
