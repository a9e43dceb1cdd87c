/*
 * Logs the question, then takes the first answer off the stored array and saves the rest before
 * handing it out.
 */
#include "core/scripted_answers.hpp"

#include <fstream>

#include "core/file_io.hpp"

namespace quillora {

std::optional<nlohmann::json> take_scripted_answer(const std::filesystem::path& folder, std::string_view kind,
                                                   const nlohmann::json& question) {
  {
    nlohmann::json line = {{"kind", kind}, {"question", question}};
    std::ofstream(folder / "asked.jsonl", std::ios::app) << line.dump() << "\n";
  }
  const auto file = folder / "answers.json";
  auto text = read_regular_file(file, 1 << 20);
  if (!text.ok()) return std::nullopt;
  // With exceptions off, broken JSON gives a discarded value, which is no array and so ends below.
  auto answers = nlohmann::json::parse(text.value(), nullptr, false);
  if (!answers.is_array() || answers.empty()) return std::nullopt;
  nlohmann::json answer = answers.front();
  answers.erase(answers.begin());
  // An answer that could not be struck off is withheld, or the next dialog would get it again.
  if (!write_file_atomically(file, answers.dump()).ok()) return std::nullopt;
  return answer;
}

}  // namespace quillora
