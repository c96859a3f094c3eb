#include "files/PngImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>

#include "files/Deflate.h"
#include "screen/Palette.h"

namespace slopewright {

namespace {

constexpr std::size_t kRowBytes = Framebuffer::kWidth / 2;  // two 4-bit pixels a byte
constexpr std::size_t kScanlineBytes = 1 + kRowBytes;       // a filter byte, then the row

// The CRC of a byte (table 0), and of a byte followed by k zero bytes
// (table k), so eight bytes are taken at once.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::size_t n = 0; n < 256; ++n) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
  }
  return tables;
}();

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
  const auto& t = kCrcTables;
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t i = 0;
  const auto word = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
  };
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint32_t low = crc ^ word(i);
    const std::uint32_t high = word(i + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^
          t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; i < bytes.size(); ++i) crc = t[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::uint8_t* to, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The file around the compressed scanlines: the signature, IHDR, PLTE, the
// start of IDAT (its length and type), and after the data the IDAT CRC and
// IEND.
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkBytes = 12;  // a chunk's length, type and CRC
constexpr std::size_t kHeaderData = 13;
constexpr std::size_t kPaletteData = 3 * kPalette.size();
constexpr std::size_t kBeforeImageData =
    kSignatureBytes + (kChunkBytes + kHeaderData) + (kChunkBytes + kPaletteData) + 8;
constexpr std::size_t kAfterImageData = 4 + kChunkBytes;

// Writes a chunk's length and type at `chunk`, its data being there
// already after them, and its CRC after the data; gives where it ends.
std::uint8_t* CloseChunk(std::uint8_t* chunk, std::string_view type, std::size_t data_size) {
  PutBigEndian(chunk, static_cast<std::uint32_t>(data_size));
  std::memcpy(chunk + 4, type.data(), 4);
  std::uint8_t* const end = chunk + 8 + data_size;
  PutBigEndian(end, Crc({chunk + 4, 4 + data_size}));
  return end + 4;
}

// The PNG file of a picture of 4-bit pixels whose scanlines, each a filter
// byte (0) and then the row, the deflater has taken: the file is sized
// once, and the compressed scanlines are written straight into its IDAT.
std::vector<std::uint8_t> PngFile(PictureDeflater& deflater, std::size_t width, std::size_t height) {
  const std::size_t image_data = deflater.Finish();
  std::vector<std::uint8_t> out(kBeforeImageData + image_data + kAfterImageData);
  std::uint8_t* at = out.data();
  constexpr std::array<std::uint8_t, kSignatureBytes> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  at = std::copy(kSignature.begin(), kSignature.end(), at);
  PutBigEndian(at + 8, static_cast<std::uint32_t>(width));
  PutBigEndian(at + 12, static_cast<std::uint32_t>(height));
  // 4 bits a pixel, palette colours, deflate, the adaptive filters, no interlace.
  constexpr std::array<std::uint8_t, 5> kFormat{4, 3, 0, 0, 0};
  std::copy(kFormat.begin(), kFormat.end(), at + 16);
  at = CloseChunk(at, "IHDR", kHeaderData);
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    at[8 + 3 * i] = static_cast<std::uint8_t>(kPalette[i] >> 16);
    at[8 + 3 * i + 1] = static_cast<std::uint8_t>(kPalette[i] >> 8);
    at[8 + 3 * i + 2] = static_cast<std::uint8_t>(kPalette[i]);
  }
  at = CloseChunk(at, "PLTE", kPaletteData);
  deflater.WriteStream({at + 8, image_data});
  at = CloseChunk(at, "IDAT", image_data);
  CloseChunk(at, "IEND", 0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Framebuffer& picture) {
  // Every row unfiltered: the compressor finds the repeats of the row above
  // by itself, which is what the filters would otherwise be for. The
  // picture holds its rows as the file does, so they are copied straight
  // into its window; a row the same as the one above is only repeated, and
  // a row of one colour is written without reading its pixels, so rows
  // never drawn on keep their memory untouched.
  PictureDeflater deflater(kScanlineBytes * Framebuffer::kHeight, kScanlineBytes);
  const auto pixels_of = [&](int y) { return picture.PackedRow(y).data(); };
  const auto same_as_above = [&](int y) {
    std::uint8_t colour = 0;
    std::uint8_t colour_above = 0;
    const bool known = picture.RowKnown(y, colour);
    if (known != picture.RowKnown(y - 1, colour_above)) return false;
    return known ? colour == colour_above : std::memcmp(pixels_of(y), pixels_of(y - 1), kRowBytes) == 0;
  };
  std::size_t repeats = 0;  // rows the same as the one above, not yet handed over
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    if (y > 0 && same_as_above(y)) {
      ++repeats;
      continue;
    }
    deflater.RepeatRows(repeats);
    repeats = 0;
    const std::span<std::uint8_t> row = deflater.NextRow();
    row[0] = 0;
    std::uint8_t colour = 0;
    if (picture.RowKnown(y, colour)) {
      std::fill(row.begin() + 1, row.end(), static_cast<std::uint8_t>((colour << 4) | colour));
    } else {
      std::memcpy(row.data() + 1, pixels_of(y), kRowBytes);
    }
    deflater.CommitRow();
  }
  deflater.RepeatRows(repeats);
  return PngFile(deflater, Framebuffer::kWidth, Framebuffer::kHeight);
}

std::vector<std::uint8_t> EncodeScaledPng(const Framebuffer& picture, int scale) {
  if (scale <= 1) return EncodePng(picture);
  const auto factor = static_cast<std::size_t>(scale);
  const std::size_t width = Framebuffer::kWidth * factor;
  const std::size_t height = Framebuffer::kHeight * factor;
  const std::size_t scanline_bytes = 1 + (width + 1) / 2;
  PictureDeflater deflater(scanline_bytes * height, scanline_bytes);
  std::array<std::uint8_t, Framebuffer::kWidth> unpacked{};
  for (std::size_t y = 0; y < height; ++y) {
    if (y % factor != 0) {
      deflater.RepeatRows(1);  // the same picture row again
      continue;
    }
    const std::span<std::uint8_t> row = deflater.NextRow();
    row[0] = 0;
    const std::uint8_t* pixels = picture.UnpackRow(static_cast<int>(y / factor), unpacked).data();
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t colour = pixels[x / factor];
      row[1 + x / 2] = static_cast<std::uint8_t>(x % 2 == 0 ? colour << 4 : row[1 + x / 2] | colour);
    }
    deflater.CommitRow();
  }
  return PngFile(deflater, width, height);
}

}  // namespace slopewright
