/*
 * Checks that take_scripted_answer hands out the entries of a folder's answers.json one per call
 * and logs what was asked in asked.jsonl. The calls share nothing but the folder, so their order
 * decides which answer each one gets.
 */
#include <gtest/gtest.h>

#include "core/scripted_answers.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using nlohmann::json;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(ScriptedAnswers, AnswersInOrderAndNotesEveryQuestion) {
  TempDir dir;
  write_file(dir.path() / "answers.json", R"(["/tmp/a.md", null, "Yes"])");
  EXPECT_EQ(take_scripted_answer(dir.path(), "open", {{"multiple", false}}), json("/tmp/a.md"));
  // A null in the script is an answer of its own and comes back as JSON null, unlike std::nullopt,
  // which means there was nothing to answer with.
  EXPECT_EQ(take_scripted_answer(dir.path(), "save", json::object()), json(nullptr));
  EXPECT_EQ(take_scripted_answer(dir.path(), "message", {{"buttons", "YesNo"}}), json("Yes"));
  EXPECT_EQ(take_scripted_answer(dir.path(), "message", {{"buttons", "YesNo"}}), std::nullopt) << "used up";

  std::string asked = read_file(dir.path() / "asked.jsonl");
  // The fourth question is logged too, although the three answers were used up by then.
  EXPECT_EQ(asked,
            "{\"kind\":\"open\",\"question\":{\"multiple\":false}}\n"
            "{\"kind\":\"save\",\"question\":{}}\n"
            "{\"kind\":\"message\",\"question\":{\"buttons\":\"YesNo\"}}\n"
            "{\"kind\":\"message\",\"question\":{\"buttons\":\"YesNo\"}}\n");
}

TEST(ScriptedAnswers, AMissingOrBrokenScriptAnswersNothing) {
  for (const char* script : {"", "not json", "{\"a\": 1}", "[]"}) {
    TempDir dir;
    if (*script) write_file(dir.path() / "answers.json", script);
    EXPECT_EQ(take_scripted_answer(dir.path(), "open", json::object()), std::nullopt) << script;
  }
}

}  // namespace
}  // namespace quillora
