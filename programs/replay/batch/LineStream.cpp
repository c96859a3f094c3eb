#include "replay/batch/LineStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace slopewright {

namespace {
constexpr std::size_t kPieceBytes = 64 * 1024;
}  // namespace

LineStream::LineStream(int descriptor, std::size_t limit, std::size_t give_up)
    : descriptor_(descriptor), limit_(limit), give_up_(give_up) {}

bool LineStream::Fill() {
  if (ended_) return false;
  // What was handed out is dropped before reading more, so the buffer holds
  // at most one line and a piece.
  buffer_.erase(0, start_);
  start_ = 0;
  const std::size_t before = buffer_.size();
  buffer_.resize(before + kPieceBytes);
  ssize_t got = 0;
  do {
    got = read(descriptor_, buffer_.data() + before, kPieceBytes);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error_ = std::strerror(errno);
  buffer_.resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got <= 0) ended_ = true;
  return got > 0;
}

std::optional<LineStream::Line> LineStream::Next() {
  bool too_long = false;
  std::size_t scanned = 0;  // bytes of the line, from start_, known to hold no line feed
  std::size_t spanned = 0;  // bytes of the line so far, those skipped included
  while (true) {
    const std::size_t feed = buffer_.find('\n', start_ + scanned);
    if (feed != std::string::npos) {
      // A line too long was cut at the limit and its bytes since skipped, so
      // the first line feed after the limit is the line's end.
      const std::size_t length = feed - start_;
      const std::string_view text(buffer_.data() + start_, std::min(length, limit_));
      start_ = feed + 1;
      return Line{text, ++number_, too_long || length > limit_};
    }
    scanned = buffer_.size() - start_;
    if (scanned > limit_) {
      too_long = true;
      spanned = scanned;
      buffer_.resize(start_ + limit_);
      scanned = limit_;
    }
    if (!Fill()) {
      if (!error_.empty() || scanned == 0) return std::nullopt;
      const std::string_view text(buffer_.data() + start_, scanned);
      start_ = buffer_.size();
      return Line{text, ++number_, too_long};
    }
    if (too_long) {
      // Skip what came after the cut, up to the line's end if it came.
      const std::size_t cut = start_ + limit_;
      const std::size_t end = buffer_.find('\n', cut);
      const std::size_t skipped = (end == std::string::npos ? buffer_.size() : end) - cut;
      spanned += skipped;
      buffer_.erase(cut, skipped);
      if (end == std::string::npos && spanned > give_up_) {
        error_ = "line " + std::to_string(number_ + 1) + " has no line feed within " +
                 std::to_string(give_up_ / (1024 * 1024)) + " MiB";
        ended_ = true;
        return std::nullopt;
      }
    }
  }
}

}  // namespace slopewright
