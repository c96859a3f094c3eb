/*
 * Turns UTF-8 parts into positioned lines of code page 437 bytes, then paints them as enlarged
 * glyphs. Converting comes before wrapping, so one byte is one column and sizes can be compared
 * directly with the band's width. BandLines works in glyph pixels; DrawBandText divides the band
 * by the scale to call it, then multiplies the results back into window pixels.
 */
#include "hosts/window/layout/BandText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "screen/BitmapGlyphs.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kPartGap = kGlyphHeight / 4;
constexpr std::string_view kCut = "...";

std::string CodePage437Of(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    // Malformed input also has to give a length of at least 1, or this loop would not end.
    const Utf8Character decoded = DecodeUtf8(utf8);
    utf8.remove_prefix(decoded.length);
    const std::optional<std::uint8_t> byte =
        decoded.character ? CodePage437Byte(*decoded.character) : std::optional<std::uint8_t>{};
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

// One part's lines: its words packed greedily, a space between them.
std::vector<std::string> WrapPart(std::string_view text, std::size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    // The 1 is the joining space. With 12 columns, "press a key" (11) and "(2" need 14, so "(2"
    // starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > columns) lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    // A word longer than a line fills lines of its own.
    while (line.size() + word.size() > columns) {
      // The line is empty whenever this loop runs, as the test above has already moved a partly
      // filled one out. A word of 30 in 12 columns gives 12, 12 and a remainder of 6 that the next
      // word may join. Needs at least one column, or nothing would be removed.
      const std::size_t room = columns - line.size();
      line += word.substr(0, room);
      word.remove_prefix(room);
      lines.push_back(std::exchange(line, {}));
    }
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<BandLine> BandLines(const std::vector<std::string>& parts, int columns, int height) {
  const auto width = static_cast<std::size_t>(std::max(1, columns));
  std::vector<BandLine> lines;
  int top = 0;
  for (const std::string& part : parts) {
    std::vector<std::string> wrapped = WrapPart(CodePage437Of(part), width);
    // A part that is empty or only spaces adds neither a line nor a gap.
    if (wrapped.empty()) continue;
    if (!lines.empty()) top += kPartGap;
    for (std::string& text : wrapped) {
      if (top + kGlyphHeight > height) {
        // The rest is left out, and the last line shown says so.
        if (lines.empty()) return lines;
        std::string& last = lines.back().bytes;
        // Makes room for the dots only as far as needed: with 12 columns a full line keeps 9
        // bytes, while "(2 keys" keeps all 7. Below 3 columns the line becomes as many dots as
        // fit.
        last.resize(std::min(last.size(), width - std::min(width, kCut.size())));
        last += kCut.substr(0, std::min(kCut.size(), width));
        return lines;
      }
      lines.push_back({std::move(text), top});
      top += kGlyphHeight;
    }
  }
  return lines;
}

void DrawBandText(const std::vector<std::string>& parts, const Placement& band, int scale, std::uint32_t colour,
                  PixelRows rows) {
  scale = std::max(1, scale);
  const int columns = band.width / (kGlyphWidth * scale);
  if (columns <= 0) return;
  // The band clipped to the rows: nothing outside either is drawn.
  const int left = std::max(0, band.left);
  const int top = std::max(0, band.top);
  const int right = std::min(rows.width, band.left + band.width);
  const int bottom = std::min(rows.height, band.top + band.height);
  for (const BandLine& line : BandLines(parts, columns, band.height / scale)) {
    for (std::size_t i = 0; i < line.bytes.size(); ++i) {
      // The cast matters where char is signed: bytes from 0x80 up would give a wrong index.
      const Glyph8x16& glyph = kGlyphs8x16[static_cast<unsigned char>(line.bytes[i])];
      const int glyph_left = band.left + static_cast<int>(i) * kGlyphWidth * scale;
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (int gx = 0; gx < kGlyphWidth; ++gx) {
          // The top bit of a glyph row is its leftmost pixel.
          if ((glyph[static_cast<std::size_t>(gy)] & (0x80u >> gx)) == 0) continue;
          const int x0 = glyph_left + gx * scale;
          const int y0 = band.top + (line.top + gy) * scale;
          for (int y = std::max(y0, top); y < std::min(y0 + scale, bottom); ++y) {
            std::uint32_t* row = rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch;
            for (int x = std::max(x0, left); x < std::min(x0 + scale, right); ++x) row[x] = colour;
          }
        }
      }
    }
  }
}

}  // namespace slopewright
