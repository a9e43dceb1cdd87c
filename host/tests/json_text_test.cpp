// Page JSON with half a surrogate pair: read as the page meant it, with
// U+FFFD in place of each half, instead of refused.

#include "core/json_text.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(JsonTextTest, LoneSurrogateEscapesBecomeReplacementCharacters) {
  const struct {
    std::string json;
    std::string expected;
  } cases[] = {
      {R"("a\ud800b")", R"("a\ufffdb")"},
      {R"("a\uDC00b")", R"("a\ufffdb")"},
      {R"("\ud800")", R"("\ufffd")"},
      {R"("\ud800\ud800\udc00")", R"("\ufffd\ud800\udc00")"},  // the second high half has its pair
      {R"("\udc00\ud800")", R"("\ufffd\ufffd")"},              // a pair in the wrong order is two halves
      {R"("\ud800x\udc00")", R"("\ufffdx\ufffd")"},
      {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},  // a whole pair stays
      {R"("\\ud800")", R"("\\ud800")"},            // an escaped backslash, then plain text
      {R"("\\\ud800")", R"("\\\ufffd")"},
      {R"("\u0041\n\"\ud7ff\ue000")", R"("\u0041\n\"\ud7ff\ue000")"},
      {R"("\ud80")", R"("\ud80")"},  // no escape at all: left for the parser to refuse
      {R"(["\ud800",1])", R"(["\ufffd",1])"},
      {"\"\\", "\"\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_lone_surrogate_escapes(c.json), c.expected) << c.json;
}

TEST(JsonTextTest, PageMessagesParseWhateverHalvesTheyHold) {
  const nlohmann::json message =
      parse_page_json(R"({"token":"t","cmd":"plugin:fs|write_text_file","args":{"contents":"a\ud800b","\udfff":1}})");
  ASSERT_TRUE(message.is_object());
  EXPECT_EQ(message["token"], "t");
  EXPECT_EQ(message["args"]["contents"], "a" + kReplacement + "b");
  EXPECT_EQ(message["args"][kReplacement], 1);

  EXPECT_EQ(parse_page_json("\"\xED\xA0\x80\""), nlohmann::json(kReplacement + kReplacement + kReplacement));
  EXPECT_EQ(parse_page_json(R"("\ud83d\ude00")"), nlohmann::json("\xF0\x9F\x98\x80"));
  EXPECT_TRUE(parse_page_json("{not json").is_discarded());
  EXPECT_TRUE(parse_page_json(R"("\ud80")").is_discarded());
}

}  // namespace
}  // namespace quillora
