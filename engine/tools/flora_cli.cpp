// quillora-flora: the flower engine on the command line, for looking at its
// drawings (SVG on standard output, or into a file) and for comparing the
// native build with the WebAssembly one byte for byte.
//
//   quillora-flora rng [--seed N | --seed-text T] [--skip N] [--fork L]... [--count N]
//   quillora-flora hash TEXT...            one hash per argument
//   quillora-flora hash --json FILE        FILE holds a JSON array of texts
//   quillora-flora swatches [--seed S] [--out FILE]
//   quillora-flora render|materials|frames [--options FILE | --json TEXT] [flags] [--out FILE]
//   quillora-flora material-swatches [--species ID] [--palette P] [--detail D] [--surface ID]
//                                    [--materials ID,…] [--out FILE]
//   quillora-flora grow [--composition ID] [--width W] [--height H] [--seed S] [--exclude x,y,w,h]...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/js_number.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/random.hpp"
#include "tools/flora_commands.hpp"
#include "tools/flora_render_commands.hpp"
#include "tools/flora_shape_commands.hpp"

namespace {

using namespace quillora::flora;

int usage() {
  std::fputs(
      "usage: quillora-flora rng [--seed N | --seed-text T] [--skip N] [--fork L]... [--count N]\n"
      "       quillora-flora hash TEXT... | hash --json FILE\n"
      "       quillora-flora swatches [--seed S] [--out FILE]\n"
      "       quillora-flora material-swatches [--seed S] [--species ID] [--palette P] [--detail D] [--surface ID]\n"
      "                                        [--materials ID,...] [--out FILE]\n"
      "       quillora-flora flowers|foliage|field [options] [--out FILE]\n"
      "       quillora-flora render|materials|frames [--options FILE | --json TEXT] [--style S] [--seed S]\n"
      "           [--width W] [--height H] [--material M] [--palette P] [--surface S] [--composition C]\n"
      "           [--density D] [--bloom-size U] [--detail D] [--t 0,0.3,0.6,1] [--out FILE]\n"
      "       quillora-flora data-url OPTIONS_JSON [--out FILE]\n"
      "       quillora-flora grow [--composition ID] [--width W] [--height H] [--seed S] [--density D]\n"
      "                           [--bloom-size U] [--exclude x,y,w,h]... [--palette ID] [--out FILE]\n",
      stderr);
  return 2;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

/// A whole number argument in 0..10⁷, or −1.
long count_arg(const char* text) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n >= 0 && n <= 10000000) ? n : -1;
}

int run_rng(const std::vector<std::string>& args) {
  Seed seed = 1.0;
  long skip = 0;
  long count = 5;
  std::vector<std::string> forks;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return usage();
    const std::string& v = args[++i];
    if (a == "--seed") seed = std::strtod(v.c_str(), nullptr);  // "NaN", "-1", "1e30", "inf" all read
    else if (a == "--seed-text") seed = v;
    else if (a == "--skip") skip = count_arg(v.c_str());
    else if (a == "--count") count = count_arg(v.c_str());
    else if (a == "--fork") forks.push_back(v);
    else return usage();
    if (skip < 0 || count < 0) return usage();
  }
  Rng rng(seed);
  for (long k = 0; k < skip; ++k) rng.next();
  for (const std::string& label : forks) rng = rng.fork(std::string_view(label));
  std::printf("base %u\n", rng.base());
  for (long k = 0; k < count; ++k) std::printf("%s\n", js_number_text(rng.next()).c_str());
  return 0;
}

int run_hash(const std::vector<std::string>& args) {
  std::vector<std::string> texts;
  if (!args.empty() && args[0] == "--json") {
    std::string json;
    if (args.size() != 2 || !read_file(args[1], json)) return usage();
    const auto value = parse_json(json);
    if (!value || !value->is_array()) {
      std::fputs("flora: expected a JSON array of texts\n", stderr);
      return 1;
    }
    for (const JsonValue& item : value->items) {
      if (!item.is_string()) {
        std::fputs("flora: expected a JSON array of texts\n", stderr);
        return 1;
      }
      texts.push_back(item.string);
    }
  } else {
    texts = args;
  }
  for (const std::string& t : texts) std::printf("%u\n", hash_string(std::string_view(t)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "rng") return run_rng(args);
  if (command == "hash") return run_hash(args);
  if (command == "swatches") return quillora::flora::cli::run_swatches(args);
  if (command == "material-swatches") return cli::run_material_swatches(args);
  if (command == "flowers") return cli::run_flowers(args);
  if (command == "foliage") return cli::run_foliage(args);
  if (command == "field") return cli::run_field(args);
  if (command == "render") return cli::run_render(args);
  if (command == "materials") return cli::run_materials(args);
  if (command == "frames") return cli::run_frames(args);
  if (command == "data-url") return cli::run_data_url(args);
  if (command == "grow") return cli::run_grow(args);
  return usage();
}
