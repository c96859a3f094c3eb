// Build step: converts the 8 x 8 and 8 x 16 VGA console fonts (gzip'd PSF
// version 1 files with a Unicode table) into C++ glyph tables indexed by code
// page 437 byte. A character one font lacks is derived from the other size:
// rows are paired (16 -> 8, a row is set where either of the pair is) or
// doubled (8 -> 16). A character 32-255 that neither font has stops the
// build; a missing symbol of a control code 1-31 is left blank.
//
// Usage: bitmap-font-converter VGA8.psf.gz VGA16.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/CodePage437.h"

namespace {

struct PsfFont {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, std::size_t> glyph_of;  // Unicode -> glyph index
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bitmap-font-converter: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 8192> chunk{};
  int count = 0;
  while ((count = gzread(file, chunk.data(), chunk.size())) > 0)
    data.insert(data.end(), chunk.begin(), chunk.begin() + count);
  bool failed = count < 0;
  gzclose(file);
  if (failed) Fail("cannot decompress " + path);
  return data;
}

PsfFont ReadPsf1(const std::string& path) {
  std::vector<std::uint8_t> data = ReadGzip(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) Fail(path + " is not a PSF version 1 font");
  const int mode = data[2];
  PsfFont font;
  font.height = data[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t glyph_bytes = static_cast<std::size_t>(font.height);
  std::size_t at = 4;
  if (data.size() < at + count * glyph_bytes) Fail(path + " is cut short");
  for (std::size_t g = 0; g < count; ++g, at += glyph_bytes) {
    font.glyphs.emplace_back(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + glyph_bytes));
  }
  if (!(mode & 2)) Fail(path + " has no Unicode table");
  // Each glyph's entries end with FFFF; FFFE starts sequences, which are skipped.
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > data.size()) Fail(path + ": Unicode table is cut short");
      char32_t code = static_cast<char32_t>(data[at] | (data[at + 1] << 8));
      at += 2;
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence) font.glyph_of.emplace(code, g);
    }
  }
  return font;
}

std::optional<std::vector<std::uint8_t>> GlyphFor(const PsfFont& font, char32_t character) {
  auto found = font.glyph_of.find(character);
  if (found == font.glyph_of.end()) return std::nullopt;
  return font.glyphs[found->second];
}

std::vector<std::uint8_t> Resample(const std::vector<std::uint8_t>& glyph, int height) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(height));
  const int from = static_cast<int>(glyph.size());
  for (int row = 0; row < height; ++row) {
    if (from == height * 2) {
      rows[row] = glyph[row * 2] | glyph[row * 2 + 1];
    } else {
      rows[row] = glyph[static_cast<std::size_t>(row * from / height)];
    }
  }
  return rows;
}

std::vector<std::uint8_t> Glyph(const PsfFont& font, const PsfFont& other, int byte) {
  char32_t character = slopewright::kCodePage437[static_cast<std::size_t>(byte)];
  if (byte == 0) character = U' ';
  if (auto glyph = GlyphFor(font, character)) return *glyph;
  if (auto glyph = GlyphFor(other, character)) return Resample(*glyph, font.height);
  // The control codes' symbols are never drawn as text; a missing one stays blank.
  if (byte < 32) return std::vector<std::uint8_t>(static_cast<std::size_t>(font.height), 0);
  Fail("no glyph for code page 437 byte " + std::to_string(byte));
}

void WriteTable(std::ofstream& out, const char* name, const char* type, const PsfFont& font, const PsfFont& other) {
  out << "const std::array<" << type << ", 256> " << name << "{{\n";
  for (int byte = 0; byte < 256; ++byte) {
    out << "    {";
    std::vector<std::uint8_t> rows = Glyph(font, other, byte);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%s0x%02X", r ? ", " : "", rows[r]);
      out << hex;
    }
    out << "},  // " << byte << "\n";
  }
  out << "}};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: bitmap-font-converter VGA8.psf.gz VGA16.psf.gz OUTPUT.cpp");
  PsfFont small = ReadPsf1(argv[1]);
  PsfFont large = ReadPsf1(argv[2]);
  if (small.height != 8 || large.height != 16) Fail("expected an 8 x 8 and an 8 x 16 font");
  std::ofstream out(argv[3]);
  if (!out) Fail(std::string("cannot write ") + argv[3]);
  out << "// Generated by bitmap-font-converter from " << argv[1] << " and " << argv[2] << ". Do not edit.\n";
  out << "#include \"screen/BitmapGlyphs.h\"\n\nnamespace slopewright {\n\n";
  WriteTable(out, "kGlyphs8x8", "Glyph8x8", small, large);
  WriteTable(out, "kGlyphs8x16", "Glyph8x16", large, small);
  out << "}  // namespace slopewright\n";
  return out.good() ? 0 : 1;
}
