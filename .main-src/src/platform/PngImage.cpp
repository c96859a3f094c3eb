#include "platform/PngImage.h"

#include <array>
#include <span>
#include <string_view>

#include "platform/Deflate.h"
#include "platform/Palette.h"

namespace slopewright {

namespace {

constexpr std::size_t kRowBytes = Framebuffer::kWidth / 2;  // two 4-bit pixels a byte
constexpr std::size_t kScanlineBytes = 1 + kRowBytes;       // a filter byte, then the row

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, its type, its data and the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t checked_from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = checked_from; i < out.size(); ++i) crc = kCrcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  AppendBigEndian(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Framebuffer& picture) {
  // Every row unfiltered: the compressor finds the repeats of the row above
  // by itself, which is what the filters would otherwise be for.
  std::vector<std::uint8_t> scanlines(kScanlineBytes * Framebuffer::kHeight);
  const std::uint8_t* pixel = picture.Pixels().data();
  for (std::size_t y = 0; y < Framebuffer::kHeight; ++y) {
    std::uint8_t* row = &scanlines[y * kScanlineBytes];
    row[0] = 0;
    for (std::size_t i = 0; i < kRowBytes; ++i, pixel += 2) {
      row[1 + i] = static_cast<std::uint8_t>((pixel[0] << 4) | pixel[1]);
    }
  }

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, Framebuffer::kWidth);
  AppendBigEndian(header, Framebuffer::kHeight);
  // 4 bits a pixel, palette colours, deflate, the adaptive filters, no interlace.
  header.insert(header.end(), {4, 3, 0, 0, 0});
  AppendChunk(out, "IHDR", header);
  std::array<std::uint8_t, 3 * kPalette.size()> palette{};
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    palette[3 * i] = static_cast<std::uint8_t>(kPalette[i] >> 16);
    palette[3 * i + 1] = static_cast<std::uint8_t>(kPalette[i] >> 8);
    palette[3 * i + 2] = static_cast<std::uint8_t>(kPalette[i]);
  }
  AppendChunk(out, "PLTE", palette);
  AppendChunk(out, "IDAT", DeflatePictureRows(scanlines, kScanlineBytes));
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace slopewright
