/*
 * Reads option values from the argument list and sends a finished drawing to its destination.
 * Captions are spliced into SVG text that is already written, so with_labels has to run before
 * write_output.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "flowers/js_number.hpp"
#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  // The first match wins, and the bound makes a name in last place, with no value after it, count
  // as absent.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

Seed seed_option(const std::vector<std::string>& args) {
  const std::string text = option(args, "--seed", "1");
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod must have used up the whole text: "12" becomes the number 12, while "12a" stays text.
  if (!text.empty() && *end == '\0') return number;
  return text;
}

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

std::string with_labels(const std::string& svg, const std::vector<Label>& labels) {
  // Splicing before the last closing tag puts the captions on top; without such a tag the SVG is
  // returned unchanged.
  const std::size_t end = svg.rfind("</svg>");
  if (labels.empty() || end == std::string::npos) return svg;
  std::string layer = "<g font-family=\"sans-serif\" font-size=\"9\" fill=\"#333\">";
  for (const Label& l : labels) {
    layer += "<text x=\"" + js_number_text(round_to(l.x, 1)) + "\" y=\"" + js_number_text(round_to(l.y, 1)) + "\">";
    for (const char c : l.text) {
      if (c == '&') layer += "&amp;";
      else if (c == '<') layer += "&lt;";
      else if (c == '>') layer += "&gt;";
      else layer += c;
    }
    layer += "</text>";
  }
  layer += "</g>";
  return svg.substr(0, end) + layer + svg.substr(end);
}

}  // namespace quillora::flora::cli
