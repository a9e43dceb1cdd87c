#pragma once
// Where an SVG writer's text goes: kept as written, or percent-encoded into
// a data URL a window at a time, so a long drawing never exists both as SVG
// text and as its URL.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora::flora {

class SvgOutput {
 public:
  enum class Form { Svg, DataUrl };
  /// `expected`: about how long the SVG text will be, to make room once.
  SvgOutput(Form form, std::size_t expected);

  /// The string the writer appends to.
  std::string& text() { return text_; }
  /// Text holding nothing a URL escapes (path data: digits, letters, ".",
  /// "-", "+" and blanks), which a data URL takes as it is.
  void append_plain(std::string_view plain);
  /// Between elements: a data URL takes the text written so far once a window is full.
  void step() {
    if (form_ == Form::DataUrl && text_.size() >= kWindow) flush();
  }
  /// The finished SVG text or data URL.
  std::string finish();

 private:
  static constexpr std::size_t kWindow = 64 * 1024;
  void flush();

  Form form_;
  std::string text_;
  std::string url_;
};

}  // namespace quillora::flora
