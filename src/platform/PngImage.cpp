#include "platform/PngImage.h"

#include <algorithm>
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

// The PNG file of a picture of 4-bit pixels whose compressed scanlines,
// each a filter byte (0) and then the row, are `image_data`.
std::vector<std::uint8_t> PngFile(std::span<const std::uint8_t> image_data, std::size_t width, std::size_t height) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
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
  AppendChunk(out, "IDAT", image_data);
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Framebuffer& picture) {
  // Every row unfiltered: the compressor finds the repeats of the row above
  // by itself, which is what the filters would otherwise be for. Rows are
  // packed as the compressor asks for them, into its own window.
  const RowWriter pack_row = [&](std::size_t y, std::span<std::uint8_t> row) {
    row[0] = 0;
    std::uint8_t colour = 0;
    if (picture.RowKnown(static_cast<int>(y), colour)) {
      // A row of one colour is packed without reading its pixels: rows
      // never drawn on keep their memory untouched.
      std::fill(row.begin() + 1, row.end(), static_cast<std::uint8_t>((colour << 4) | colour));
      return;
    }
    const std::uint8_t* pixel = picture.RowPixels(static_cast<int>(y)).data();
    for (std::size_t i = 0; i < kRowBytes; ++i, pixel += 2) {
      row[1 + i] = static_cast<std::uint8_t>((pixel[0] << 4) | pixel[1]);
    }
  };
  return PngFile(DeflatePictureRows(kScanlineBytes * Framebuffer::kHeight, kScanlineBytes, pack_row),
                 Framebuffer::kWidth, Framebuffer::kHeight);
}

std::vector<std::uint8_t> EncodeScaledPng(const Framebuffer& picture, int scale) {
  if (scale <= 1) return EncodePng(picture);
  const auto factor = static_cast<std::size_t>(scale);
  const std::size_t width = Framebuffer::kWidth * factor;
  const std::size_t height = Framebuffer::kHeight * factor;
  const std::size_t row_bytes = (width + 1) / 2;
  const std::size_t scanline_bytes = 1 + row_bytes;
  std::vector<std::uint8_t> scanlines(scanline_bytes * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = &scanlines[y * scanline_bytes];
    if (y % factor != 0) {
      std::copy_n(row - scanline_bytes, scanline_bytes, row);  // the same picture row again
      continue;
    }
    const std::uint8_t* pixels = picture.RowPixels(static_cast<int>(y / factor)).data();
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t colour = pixels[x / factor];
      row[1 + x / 2] = static_cast<std::uint8_t>(x % 2 == 0 ? colour << 4 : row[1 + x / 2] | colour);
    }
  }

  return PngFile(DeflatePictureRows(scanlines, scanline_bytes), width, height);
}

}  // namespace slopewright
