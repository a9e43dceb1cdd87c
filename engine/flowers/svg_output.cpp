#include "flowers/svg_output.hpp"

#include <utility>

#include "flowers/svg_data_url.hpp"

namespace quillora::flora {

namespace {

/// The URL's length for SVG text of the given length: drawings' URLs run
/// about 5% longer than their text (each element's "<" and ">" and the "#"
/// of its colours take three bytes), so this leaves room to spare.
std::size_t expected_url_size(std::size_t svg) { return kSvgDataUrlHead.size() + svg + svg / 12; }

}  // namespace

SvgOutput::SvgOutput(Form form, std::size_t expected) : form_(form) {
  if (form_ == Form::Svg) {
    text_.reserve(expected);
    return;
  }
  text_.reserve(kWindow + kWindow / 2);  // a window and the element that fills it
  url_ = kSvgDataUrlHead;
  url_.reserve(expected_url_size(expected));
}

void SvgOutput::append_plain(std::string_view plain) {
  if (form_ == Form::Svg) {
    text_ += plain;
    return;
  }
  flush();
  url_ += plain;
}

void SvgOutput::flush() {
  append_svg_url_encoded(url_, text_);
  text_.clear();
}

std::string SvgOutput::finish() {
  if (form_ == Form::Svg) return std::move(text_);
  flush();
  return std::move(url_);
}

}  // namespace quillora::flora
