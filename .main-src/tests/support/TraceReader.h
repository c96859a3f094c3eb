// Reading an operation trace in tests: the lines of one op, and the integer
// or text fields of a line. The trace's shapes are fixed and flat, so plain
// string searches are enough.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace slopewright::testing {

inline std::vector<std::string> TraceLines(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool IsOp(const std::string& line, std::string_view op) {
  return line.find("{\"op\":\"" + std::string(op) + "\"") == 0;
}

inline std::vector<std::string> OpsNamed(const std::string& trace, std::string_view op) {
  std::vector<std::string> found;
  for (const std::string& line : TraceLines(trace)) {
    if (IsOp(line, op)) found.push_back(line);
  }
  return found;
}

inline long long IntField(const std::string& line, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return -999999;
  return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

inline std::string TextField(const std::string& line, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  std::string text;
  for (std::size_t i = at + key.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    text += line[i];
  }
  return text;
}

}  // namespace slopewright::testing
