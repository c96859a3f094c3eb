// The 640 x 480 picture as palette indices 0-15, shared by the graphics
// surface and the console's echo, and shown by the host. It remembers whether
// it changed since it was last presented, so a frame is shown only when the
// picture is new.
#pragma once

#include <array>
#include <cstdint>

namespace slopewright {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Framebuffer() { pixels_.fill(0); }

  // All black again, and not yet presented: the state of a new picture.
  void Reset() {
    pixels_.fill(0);
    changed_ = true;
  }

  static constexpr bool Contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  // Sets one pixel; points off the screen are ignored.
  void Plot(int x, int y, std::uint8_t colour) {
    if (!Contains(x, y)) return;
    std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    if (pixel != colour) {
      pixel = colour;
      changed_ = true;
    }
  }

  // The pixel at an on-screen point.
  std::uint8_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  // Copies rows [from, from + count) to start at row `to` (used to scroll).
  void MoveRows(int from, int to, int count);

  // Fills the inclusive rectangle, clipped to the screen.
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour);

  const std::array<std::uint8_t, kWidth * kHeight>& Pixels() const { return pixels_; }

  bool Changed() const { return changed_; }
  void MarkPresented() { changed_ = false; }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_;
  bool changed_ = true;
};

}  // namespace slopewright
