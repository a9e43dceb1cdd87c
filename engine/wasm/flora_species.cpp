/*
 * Writes species and palettes as JSON by joining strings, with the keys in a fixed order. Text
 * goes through `json_quoted`, which the part data writer also uses, and numbers through the
 * engine's own JavaScript number formatting. Optional fields are left out when unset rather than
 * written as null.
 */
#include "wasm/flora_species.hpp"

#include <cstdio>

#include "flowers/js_number.hpp"

namespace quillora::flora::wasm {
namespace {

std::string num(double v) { return js_number_text(v); }
std::string pair(const std::array<double, 2>& p) { return "[" + num(p[0]) + "," + num(p[1]) + "]"; }

// `taper` and `teeth` appear only when set. The required `ink` closes the object after them, so
// every optional piece can carry its own leading comma.
std::string whorl_json(const Whorl& w) {
  std::string out = "{\"count\":" + num(w.count) + ",\"profile\":" + json_quoted(w.profile) + ",\"length\":" +
                    num(w.length) + ",\"width\":" + num(w.width) + ",\"open\":" + pair(w.open) + ",\"ruffle\":" +
                    num(w.ruffle) + ",\"cup\":" + num(w.cup) + ",\"notch\":" + num(w.notch) + ",\"wrap\":" +
                    num(w.wrap) + ",\"turn\":" + num(w.turn) + ",\"shade\":" + num(w.shade) + ",\"rays\":" +
                    num(w.rays) + ",\"jitter\":" + num(w.jitter) + ",\"spiral\":" + (w.spiral ? "true" : "false");
  if (w.taper) out += ",\"taper\":" + num(*w.taper);
  if (w.teeth) out += ",\"teeth\":" + pair(*w.teeth);
  return out + ",\"ink\":" + json_quoted(w.ink) + "}";
}

}  // namespace

// Escapes quotes, backslashes and control characters; other bytes, multi-byte UTF-8 included, pass
// through unchanged.
std::string json_quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // The cast to unsigned below matters where char is signed: a UTF-8 byte such as 0xEA would
    // otherwise be negative and be escaped as a control character.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string species_json(const FlowerSpecies& s) {
  std::string out = "{\"name\":" + json_quoted(s.name) + ",\"korean\":" + json_quoted(s.korean) + ",\"leaf\":" +
                    json_quoted(s.leaf) + ",\"tilt\":" + pair(s.tilt);
  if (s.calyx)
    out += ",\"calyx\":{\"sepals\":" + num(s.calyx->sepals) + ",\"length\":" + num(s.calyx->length) + ",\"tube\":" +
           num(s.calyx->tube) + "}";
  out += ",\"whorls\":[";
  // The comma goes before each whorl but the first, so a species without whorls gives an empty
  // list.
  for (std::size_t k = 0; k < s.whorls.size(); ++k) out += (k ? "," : "") + whorl_json(s.whorls[k]);
  out += "],\"heart\":{\"type\":" + json_quoted(s.heart.type) + ",\"count\":" + num(s.heart.count) + ",\"length\":" +
         num(s.heart.length) + ",\"radius\":" + num(s.heart.radius) + ",\"dome\":" + num(s.heart.dome) + "}}";
  return out;
}

std::string palette_json(const FloraPalette& p) {
  std::string out = "{\"blooms\":[";
  for (std::size_t k = 0; k < p.blooms.size(); ++k) out += (k ? "," : "") + json_quoted(p.blooms[k]);
  return out + "],\"leaf\":" + json_quoted(p.leaf) + ",\"stem\":" + json_quoted(p.stem) + ",\"heart\":" +
         json_quoted(p.heart) + ",\"gold\":" + json_quoted(p.gold) + "}";
}

}  // namespace quillora::flora::wasm
