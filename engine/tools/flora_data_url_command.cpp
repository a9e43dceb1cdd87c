// quillora-flora data-url: one drawing's SVG data URL for an options record,
// the reference the interface's module and workers are compared with.

#include <cstdio>

#include "flowers/flora.hpp"
#include "flowers/svg_data_url.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

int run_data_url(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs("usage: quillora-flora data-url OPTIONS_JSON [--out FILE]\n", stderr);
    return 2;
  }
  const Outcome<FloraArt> art = flora(args[0]);
  if (!art.ok()) {
    std::fprintf(stderr, "%s\n", art.error.c_str());
    return 1;
  }
  SvgOptions svg;
  svg.id_prefix = art.value->id_prefix;
  return write_output(args, svg_data_url(to_svg(art.value->scene, svg)));
}

}  // namespace quillora::flora::cli
