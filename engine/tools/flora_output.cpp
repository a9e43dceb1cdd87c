#include <cstdio>
#include <fstream>

#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

int write_output(const std::vector<std::string>& args, const std::string& text) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--out") {
      std::ofstream out(args[i + 1], std::ios::binary);
      out << text;
      if (!out) {
        std::fprintf(stderr, "flora: cannot write %s\n", args[i + 1].c_str());
        return 1;
      }
      return 0;
    }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace quillora::flora::cli
