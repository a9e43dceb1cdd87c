/*
 * Parses the style table once, on first use, and serves its ids in table order and its records by
 * id; a table that doesn't parse to an object ends the program.
 */
#include "flowers/styles.hpp"

#include <cstdlib>

#include "flowers/data_tables.hpp"
#include "flowers/flora.hpp"

namespace quillora::flora {

namespace {

const JsonValue& table() {
  // Our own data, checked at build time and by the tests.
  static const JsonValue parsed = [] {
    auto v = parse_json(data_table("styles.json"));
    if (!v || !v->is_object()) std::abort();
    return std::move(*v);
  }();
  return parsed;
}

}  // namespace

const std::vector<std::string>& style_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const JsonValue& m : table().members) out.push_back(m.key);
    return out;
  }();
  return names;
}

// A linear search by exact key. The pointer leads into the static table, so it stays valid for the
// whole run and the caller doesn't own it.
const JsonValue* style_record(std::string_view id) {
  for (const JsonValue& m : table().members)
    if (m.key == id) return &m;
  return nullptr;
}

}  // namespace quillora::flora
