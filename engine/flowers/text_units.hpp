#pragma once
// Texts as JavaScript sees them: UTF-16 code units.

#include <string>
#include <string_view>

namespace quillora::flora {

/// The UTF-16 code units of UTF-8 text. A surrogate encoded on its own
/// (three bytes, as JSON's "\ud83c" decodes) stays a lone code unit; other
/// malformed bytes become U+FFFD each.
std::u16string utf16_units(std::string_view utf8);

/// UTF-8 of code units; a lone surrogate is written as its three bytes.
std::string utf8_of_units(std::u16string_view units);

}  // namespace quillora::flora
