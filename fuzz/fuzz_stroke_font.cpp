// Fuzzes the stroked-font file parser with arbitrary file text. A font that
// parses is laid out at every size with every byte, so its glyph points are
// used as the surface would use them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "screen/StrokeFont.h"

using namespace slopewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(text);
  if (!font) return 0;
  std::string every_code;
  for (int code = 0; code < 256; ++code) every_code += static_cast<char>(code);
  for (int size_index = 0; size_index <= 11; ++size_index) {
    (void)font->Layout(-32768, 32767, every_code, size_index);
    (void)font->Layout(320, 240, "Slopewright", size_index);
  }
  return 0;
}
