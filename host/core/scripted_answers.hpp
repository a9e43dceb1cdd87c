#pragma once
// Scripted answers for the system's dialogs, for tests of the real program:
// a folder holds "answers.json", a JSON array whose first element answers the
// next dialog; every dialog asked is appended to "asked.jsonl". Only the test
// build reads the folder; the shipped program always shows real dialogs.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace quillora {

/// Notes the question and takes the next scripted answer; nothing when the
/// script is missing, broken or used up (a dialog that cannot be shown).
std::optional<nlohmann::json> take_scripted_answer(const std::filesystem::path& folder, std::string_view kind,
                                                   const nlohmann::json& question);

}  // namespace quillora
