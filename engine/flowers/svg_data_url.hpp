#pragma once
// SVG text as a data URL that CSS and <img> accept without base64: double
// quotes become single quotes and only the characters URLs reserve, and
// everything outside printable ASCII, are percent-encoded.

#include <string>
#include <string_view>

namespace quillora::flora {

/// "data:image/svg+xml," followed by the encoded UTF-8 text.
std::string svg_data_url(std::string_view svg);

}  // namespace quillora::flora
