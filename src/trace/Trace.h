// The operation trace: one JSON object per line for every operation the
// program performs on the graphics surface and the console, in call order,
// e.g. {"op":"DrawLine","x1":0,"y1":0,"x2":0,"y2":200}. Text fields hold the
// code page 437 characters as UTF-8.
// A line is built in place: at the end of the kept lines, or in one buffer
// the trace reuses for every line it hands to its sink, so making a record
// takes no memory of its own. One record is made at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace slopewright {

class Trace {
 public:
  // Builds one line; it is finished (and handed to the sink) when the
  // Record goes away.
  class Record {
   public:
    Record(Trace& trace, std::string_view op);
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    Record& Number(std::string_view name, long long value);
    Record& Flag(std::string_view name, bool value);
    Record& Text(std::string_view name, std::string_view code_page_437);
    Record& Numbers(std::string_view name, std::span<const std::uint8_t> values);

   private:
    Record& Key(std::string_view name);
    Trace& trace_;
    std::string& line_;       // the buffer the line is built in
    std::size_t line_start_;  // where in it the line begins
  };

  // Receives each finished line, newline included, as it is made.
  using Sink = std::function<void(std::string_view line)>;

  // A trace that keeps its lines, for Lines().
  Trace() = default;
  // A trace that hands each line to `sink` and keeps nothing, so a long
  // run's trace can be written as it goes.
  explicit Trace(Sink sink) : sink_(std::move(sink)) {}

  Record Op(std::string_view op) { return Record(*this, op); }

  // The lines kept so far (none for a trace with a sink).
  const std::string& Lines() const { return lines_; }

 private:
  // The buffer a new line goes into: the kept lines, or the one reused for
  // each line handed to the sink.
  std::string& LineBuffer() { return sink_ ? line_ : lines_; }
  void Finish(std::size_t line_start);

  Sink sink_;
  std::string lines_;
  std::string line_;
};

}  // namespace slopewright
