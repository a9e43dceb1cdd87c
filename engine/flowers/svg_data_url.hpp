#pragma once
// SVG text as a data URL that CSS and <img> accept without base64: double
// quotes become single quotes and only the characters URLs reserve, and
// everything outside printable ASCII, are percent-encoded.

#include <string>
#include <string_view>

namespace quillora::flora {

inline constexpr std::string_view kSvgDataUrlHead = "data:image/svg+xml,";

/// "data:image/svg+xml," followed by the encoded UTF-8 text.
std::string svg_data_url(std::string_view svg);

/// The encoded text of `svg` appended to `url`: a data URL written a piece at a time.
void append_svg_url_encoded(std::string& url, std::string_view svg);

}  // namespace quillora::flora
