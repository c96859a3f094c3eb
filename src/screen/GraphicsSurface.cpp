#include "screen/GraphicsSurface.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "ending/Termination.h"
#include "screen/BitmapGlyphs.h"

namespace slopewright {

namespace {

constexpr std::string_view kNotInitialized = "VDR Error: Graphics not initialized (use InitGraph)\r\n";
constexpr int kRight = Framebuffer::kWidth - 1;
constexpr int kBottom = Framebuffer::kHeight - 1;
constexpr int kBitmapCell = 8;

// How much drawing is held at most before it is done anyway, so a long run
// of drawing with no clear and no look at the picture keeps its memory flat.
constexpr std::size_t kMostHeld = 512;
constexpr std::size_t kMostHeldText = 16 * 1024;

bool OutsideSixteenBits(long long value) { return value < -32768 || value > 32767; }

struct Point {
  long long x;
  long long y;
};

// Moves an end of the line (extents dx, dy) onto each screen edge it lies
// beyond, in x first and then in y. False when the line misses the screen.
bool ClipEnd(Point& end, long long dx, long long dy) {
  if (end.x < 0 || end.x > kRight) {
    const long long edge = end.x < 0 ? 0 : kRight;
    end.y += (edge - end.x) * dy / dx;
    end.x = edge;
  }
  if (end.y < 0 || end.y > kBottom) {
    const long long edge = end.y < 0 ? 0 : kBottom;
    end.x += (edge - end.y) * dx / dy;
    end.y = edge;
  }
  return Framebuffer::Contains(static_cast<int>(end.x), static_cast<int>(end.y));
}

}  // namespace

GraphicsSurface::GraphicsSurface(Framebuffer& picture, GraphicsDisplay& display, Trace* trace,
                                 StrokeFontLoader load_gothic)
    : picture_(picture), display_(display), trace_(trace), load_gothic_(std::move(load_gothic)) {}

GraphicsSurface::~GraphicsSurface() {
  if (!held_.empty()) picture_.Withdraw(*this);
}

void GraphicsSurface::Hold(HeldDrawing::Kind kind, int x1, int y1, int x2, int y2, std::string_view text) {
  if (held_.empty()) picture_.Defer(*this);
  switch (kind) {
    case HeldDrawing::Kind::kText:
      if (state_.font == TextFont::kGothic) {
        // Strokes may reach past a glyph's room: anywhere on the screen.
        HoldArea(0, 0, kRight, kBottom);
      } else if (!text.empty()) {
        const long long cell = static_cast<long long>(kBitmapCell) * state_.size;
        HoldArea(x1, y1, x1 + static_cast<long long>(text.size()) * cell - 1, y1 + cell - 1);
      }
      break;
    case HeldDrawing::Kind::kLine:
      HoldArea(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
      break;
    case HeldDrawing::Kind::kBar:
    case HeldDrawing::Kind::kGlyph:
      HoldArea(x1, y1, x2, y2);
      break;
  }
  held_.push_back({kind, state_, x1, y1, x2, y2, static_cast<std::uint32_t>(held_text_.size()),
                   static_cast<std::uint32_t>(text.size())});
  held_text_ += text;
  if (held_.size() >= kMostHeld || held_text_.size() >= kMostHeldText) picture_.Settle();
}

void GraphicsSurface::DrawInto(Framebuffer& /*picture*/) {
  // The picture no longer counts on the drawing once it asks for it, so it
  // is dropped even if drawing it throws: the next drawing starts a new hold.
  struct ForgetAfterwards {
    GraphicsSurface& surface;
    ~ForgetAfterwards() { surface.Forget(); }
  } forget_afterwards{*this};
  std::size_t next_glyph = 0;
  for (const HeldDrawing& held : held_) {
    switch (held.kind) {
      case HeldDrawing::Kind::kText:
        PaintText(held.x1, held.y1, std::string_view(held_text_).substr(held.text_start, held.text_length), held.state);
        break;
      case HeldDrawing::Kind::kLine:
        DrawClippedLine(held.x1, held.y1, held.x2, held.y2, held.state.colour);
        break;
      case HeldDrawing::Kind::kBar:
        PaintBar(held.x1, held.y1, held.x2, held.y2, held.state);
        break;
      case HeldDrawing::Kind::kGlyph: {
        const GlyphPaint& glyph = held_glyphs_[next_glyph++];
        picture_.PaintGlyph(glyph.x, glyph.y, glyph.rows, glyph.ink, glyph.paper);
        break;
      }
    }
  }
}

void GraphicsSurface::Forget() {
  held_.clear();
  held_text_.clear();
  held_glyphs_.clear();
  held_area_ = {};
}

void GraphicsSurface::HoldArea(long long x1, long long y1, long long x2, long long y2) {
  const long long left = std::max(x1, 0LL);
  const long long top = std::max(y1, 0LL);
  const long long right = std::min(x2, static_cast<long long>(kRight));
  const long long bottom = std::min(y2, static_cast<long long>(kBottom));
  if (left > right || top > bottom) return;  // nothing of it on the screen
  Area& area = held_area_;
  if (area.left > area.right) {
    area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    return;
  }
  area.left = std::min(area.left, static_cast<int>(left));
  area.top = std::min(area.top, static_cast<int>(top));
  area.right = std::max(area.right, static_cast<int>(right));
  area.bottom = std::max(area.bottom, static_cast<int>(bottom));
}

bool GraphicsSurface::Within(int x1, int y1, int x2, int y2) const {
  const Area& area = held_area_;
  return area.left > area.right || (area.left >= x1 && area.top >= y1 && area.right <= x2 && area.bottom <= y2);
}

bool GraphicsSurface::HoldGlyph(const GlyphPaint& glyph) {
  held_glyphs_.push_back(glyph);
  Hold(HeldDrawing::Kind::kGlyph, glyph.x, glyph.y, glyph.x + 7, glyph.y + static_cast<int>(glyph.rows.size()) - 1);
  return true;
}

bool GraphicsSurface::InitGraph(int driver, std::string_view path) {
  open_ = display_.OpenDisplay();
  if (trace_) trace_->Op("InitGraph").Number("driver", driver).Text("path", path).Flag("ok", open_);
  if (open_) {
    picture_.Fill(0, 0, kRight, kBottom, kBlack);
    state_ = {};
  }
  return open_;
}

void GraphicsSurface::RequireOpen() {
  if (open_) return;
  display_.WriteOutput(kNotInitialized);
  EndProgram(ExitStatus::kGraphicsUnavailable);
}

void GraphicsSurface::ClearGraph() {
  if (trace_) trace_->Op("ClearGraph");
  RequireOpen();
  picture_.Fill(0, 0, kRight, kBottom, kBlack);
  display_.ShowWords({.kind = DrawnWords::Kind::kClearScreen, .x = 0, .y = 0, .text = {}});
}

void GraphicsSurface::SetDrawColor(int colour) {
  if (trace_) trace_->Op("SetDrawColor").Number("color", colour);
  RequireOpen();
  state_.colour = static_cast<std::uint8_t>(colour & 0x0F);
}

void GraphicsSurface::SetTextFont(TextFont font, TextDirection direction, int size) {
  if (trace_) {
    trace_->Op("SetTextFont")
        .Number("font", static_cast<int>(font))
        .Number("direction", static_cast<int>(direction))
        .Number("size", size);
  }
  RequireOpen();
  if (font == TextFont::kGothic) {
    if (!gothic_) {
      gothic_ = load_gothic_();
      if (gothic_) stamps_ = std::make_unique<GlyphStamps>(*gothic_);
    }
    if (gothic_) {
      state_.font = TextFont::kGothic;
      state_.size = std::clamp(size, 1, 10);
      return;
    }
  } else if (font == TextFont::kBitmap) {
    state_.font = TextFont::kBitmap;
    state_.size = std::clamp(size, 1, 10);
    return;
  }
  // A font that cannot be provided leaves the bitmap font at its smallest size.
  state_.font = TextFont::kBitmap;
  state_.size = 1;
}

void GraphicsSurface::DrawText(int x, int y, std::string_view text) {
  if (trace_) trace_->Op("DrawText").Number("x", x).Number("y", y).Text("text", text);
  RequireOpen();
  Hold(HeldDrawing::Kind::kText, x, y, 0, 0, text);
  display_.ShowWords({.kind = DrawnWords::Kind::kText, .x = x, .y = y, .text = text});
}

void GraphicsSurface::PaintText(int x, int y, std::string_view text, const DrawingState& state) {
  if (state.font == TextFont::kGothic) {
    gothic_->PlaceInto(places_, x, y, text, state.size);
    for (const StrokeFont::GlyphPlace& place : places_) {
      if (stamps_->Draw(picture_, place, state.size, state.colour)) continue;
      // Not wholly on the screen: stroke by stroke, each clipped as a line.
      gothic_->GlyphInto(strokes_, place.code, state.size);
      for (const StrokeSegment& s : strokes_) {
        DrawClippedLine(place.pen + s.x1, place.baseline + s.y1, place.pen + s.x2, place.baseline + s.y2, state.colour);
      }
    }
  } else {
    PaintBitmapText(x, y, text, state);
  }
}

void GraphicsSurface::PaintBitmapText(int x, int y, std::string_view text, const DrawingState& state) {
  const int size = state.size;
  const int cell = kBitmapCell * size;
  std::size_t i = 0;
  if (x >= 0 && x <= Framebuffer::kWidth - cell && y >= 0 && y <= Framebuffer::kHeight - cell) {
    // The cells wholly on the screen, as nearly all text is, as one image of
    // bits, each row of the picture looked up once for the whole line: a
    // glyph row is `size` bytes of it, each bit widened to `size` bits, and
    // is repeated on `size` rows.
    constexpr std::size_t kMostBytes = Framebuffer::kWidth / 8;
    const auto cells = std::min(text.size(), static_cast<std::size_t>((Framebuffer::kWidth - x) / cell));
    const auto stride = cells * static_cast<std::size_t>(size);
    std::array<std::uint8_t, kMostBytes * kBitmapCell * 10> bits;  // each byte written before it is read
    if (size == 1) {
      for (std::size_t c = 0; c < cells; ++c) {
        const Glyph8x8& glyph = kGlyphs8x8[static_cast<std::uint8_t>(text[c])];
        for (std::size_t row = 0; row < kBitmapCell; ++row) bits[row * cells + c] = glyph[row];
      }
    } else {
      for (std::size_t row = 0; row < kBitmapCell; ++row) {
        std::uint8_t* const line = bits.data() + row * static_cast<std::size_t>(size) * stride;
        std::fill_n(line, stride, 0);
        for (std::size_t c = 0; c < cells; ++c) {
          const std::uint8_t glyph_row = kGlyphs8x8[static_cast<std::uint8_t>(text[c])][row];
          for (int bit = 0; bit < 8; ++bit) {
            if (!(glyph_row & (0x80 >> bit))) continue;
            for (int wide = 0; wide < size; ++wide) {
              const std::size_t at =
                  c * static_cast<std::size_t>(size) * 8 + static_cast<std::size_t>(bit * size + wide);
              line[at / 8] |= static_cast<std::uint8_t>(0x80u >> (at % 8));
            }
          }
        }
        for (int copy = 1; copy < size; ++copy)
          std::copy_n(line, stride, line + static_cast<std::size_t>(copy) * stride);
      }
    }
    picture_.PlotBitRows(x, y, std::span(bits).first(stride * static_cast<std::size_t>(cell)), static_cast<int>(stride),
                         state.colour);
    i = cells;
  }
  for (; i < text.size(); ++i) {
    const long long left = x + static_cast<long long>(i) * cell;
    if (left > kRight) break;
    const Glyph8x8& glyph = kGlyphs8x8[static_cast<std::uint8_t>(text[i])];
    for (int row = 0; row < kBitmapCell; ++row) {
      // Each glyph row is `size` pixel rows of cells `size` pixels wide.
      for (int py = y + row * size; py < y + (row + 1) * size; ++py) {
        picture_.PlotGlyphRow(static_cast<int>(left), py, glyph[static_cast<std::size_t>(row)], size, state.colour);
      }
    }
  }
}

void GraphicsSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (trace_) trace_->Op("DrawLine").Number("x1", x1).Number("y1", y1).Number("x2", x2).Number("y2", y2);
  RequireOpen();
  Hold(HeldDrawing::Kind::kLine, x1, y1, x2, y2);
}

// The clipping shared by lines and stroked text.
void GraphicsSurface::DrawClippedLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Both ends on the screen, as nearly every stroke of text: nothing to clip.
  if (Framebuffer::Contains(x1, y1) && Framebuffer::Contains(x2, y2)) {
    PlotLine(x1, y1, x2, y2, colour);
    return;
  }
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (OutsideSixteenBits(dx) || OutsideSixteenBits(dy)) return;

  Point a{x1, y1};
  Point b{x2, y2};
  // Both ends beyond the same edge: nothing of the line is on the screen.
  if ((a.x < 0 && b.x < 0) || (a.x > kRight && b.x > kRight) || (a.y < 0 && b.y < 0) ||
      (a.y > kBottom && b.y > kBottom)) {
    return;
  }
  if (!ClipEnd(a, dx, dy) || !ClipEnd(b, dx, dy)) return;
  PlotLine(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y), colour);
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included, stepping
// along the longer extent. It always steps from the end that is lower on that
// extent, so a line and its reverse cover the same pixels. The clipping has
// put both ends on the screen, so the picture steps it without bounds checks.
void GraphicsSurface::PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  if ((x_major && x1 > x2) || (!x_major && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  picture_.PlotLine(x1, y1, x2, y2, colour);
}

void GraphicsSurface::SetBarPattern(const BarPattern& rows, int colour) {
  if (trace_) trace_->Op("SetBarPattern").Numbers("rows", rows).Number("color", colour);
  RequireOpen();
  state_.bar_rows = rows;
  state_.bar_colour = static_cast<std::uint8_t>(colour & 0x0F);
}

void GraphicsSurface::FillBar(int x1, int y1, int x2, int y2) {
  if (trace_) trace_->Op("FillBar").Number("x1", x1).Number("y1", y1).Number("x2", x2).Number("y2", y2);
  RequireOpen();
  Hold(HeldDrawing::Kind::kBar, x1, y1, x2, y2);
}

void GraphicsSurface::PaintBar(int x1, int y1, int x2, int y2, const DrawingState& state) {
  const int left = std::max(x1, 0);
  const int top = std::max(y1, 0);
  const int right = std::min(x2, kRight);
  const int bottom = std::min(y2, kBottom);
  // A solid pattern, as in every bar the program fills: one fill.
  if (state.bar_rows == kSolidFill) {
    picture_.Fill(left, top, right, bottom, state.bar_colour);
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    const std::size_t pattern_row = static_cast<std::size_t>(y % 8);
    const std::uint8_t row = state.bar_rows[pattern_row];
    if (row == kSolidFill[pattern_row]) {
      picture_.Fill(left, y, right, y, state.bar_colour);
      continue;
    }
    for (int x = left; x <= right; ++x) {
      if (row & (0x80 >> (x % 8))) picture_.Plot(x, y, state.bar_colour);
    }
  }
}

}  // namespace slopewright
