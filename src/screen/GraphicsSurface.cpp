/*
 * Turns the program's drawing calls into operations on the screen, using a drawing state kept
 * between calls. InitGraph must succeed first: it sets open_, which the other operations check
 * through RequireOpen. The setters only change state_, which the text, line and bar calls then
 * hand to the screen with their coordinates. Apart from InitGraph, whose trace entry includes the
 * result, operations are traced before the check, so a call made without a display still appears
 * in the trace. The trace may be null.
 */
#include "screen/GraphicsSurface.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "ending/Termination.h"

namespace slopewright {

namespace {

constexpr std::string_view kNotInitialized = "VDR Error: Graphics not initialized (use InitGraph)\r\n";
// Fill includes both corners, so the far ones are 639 and 479, not the width and height.
constexpr int kRight = Framebuffer::kWidth - 1;
constexpr int kBottom = Framebuffer::kHeight - 1;

}  // namespace

GraphicsSurface::GraphicsSurface(Screen& screen, GraphicsDisplay& display, Trace* trace, StrokeFontLoader load_gothic)
    : screen_(screen), display_(display), trace_(trace), load_gothic_(std::move(load_gothic)) {}

bool GraphicsSurface::InitGraph(int driver, std::string_view path) {
  // A repeated call overwrites open_, so a later failure closes a surface that was open before.
  open_ = display_.OpenDisplay();
  if (trace_) trace_->Op("InitGraph").Number("driver", driver).Text("path", path).Flag("ok", open_);
  if (open_) {
    screen_.Fill(0, 0, kRight, kBottom, kBlack);
    // gothic_loaded_ is not part of this reset, so a font already handed to the screen is not
    // loaded again.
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
  screen_.Fill(0, 0, kRight, kBottom, kBlack);
  display_.ShowWords({.kind = DrawnWords::Kind::kClearScreen, .x = 0, .y = 0, .text = {}});
}

void GraphicsSurface::SetDrawColor(int colour) {
  if (trace_) trace_->Op("SetDrawColor").Number("color", colour);
  RequireOpen();
  // Only the low four bits count: 17 becomes 1 and -1 becomes 15.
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
    if (!gothic_loaded_) {
      if (std::unique_ptr<StrokeFont> font = load_gothic_()) {
        screen_.UseStrokeFont(std::move(font));
        gothic_loaded_ = true;
      }
    }
    // Tested apart from the load so that a font loaded just now and one loaded earlier both take
    // this path; a failed load falls through to the fallback below.
    if (gothic_loaded_) {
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
  screen_.DrawText(x, y, text, state_);
  // The host gets the whole text and the position as asked for, even where pixels fall off the
  // screen.
  display_.ShowWords({.kind = DrawnWords::Kind::kText, .x = x, .y = y, .text = text});
}

void GraphicsSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (trace_) trace_->Op("DrawLine").Number("x1", x1).Number("y1", y1).Number("x2", x2).Number("y2", y2);
  RequireOpen();
  screen_.DrawLine(x1, y1, x2, y2, state_);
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
  screen_.FillBar(x1, y1, x2, y2, state_);
}

}  // namespace slopewright
