// The window's manual page lists exactly the chords the window acts on, so
// adding one to the key table, or dropping one, means updating the page.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "keyboard/KeyTranslator.h"

namespace slopewright {
namespace {

// The first cells of the rows of the tables under KEYS.
std::set<std::string> KeysInManualTables(const std::string& page) {
  std::istringstream lines(page);
  std::set<std::string> keys;
  bool in_keys = false;
  bool in_table = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH ")) in_keys = line == ".SH KEYS";
    if (!in_keys) continue;
    if (line == ".TS") in_table = true;
    if (line == ".TE") in_table = false;
    const std::size_t tab = line.find('\t');
    if (in_table && tab != std::string::npos && tab > 0) keys.insert(line.substr(0, tab));
  }
  return keys;
}

TEST(WindowManualKeys, TheKeyTableListsEachChordTheWindowActsOn) {
  std::ifstream file(SLOPEWRIGHT_WINDOW_MANUAL);
  ASSERT_TRUE(file) << "cannot read " << SLOPEWRIGHT_WINDOW_MANUAL;
  std::ostringstream page;
  page << file.rdbuf();
  const std::set<std::string> listed = KeysInManualTables(page.str());

  std::set<std::string> chords;
  for (const CtrlShiftChord& chord : kCtrlShiftChords) {
    if (chord.in_window) chords.insert(std::string("Ctrl+Shift+") + static_cast<char>(chord.letter - 'a' + 'A'));
  }
  std::set<std::string> listed_chords;
  const std::regex chord_name("Ctrl\\+Shift\\+[A-Z]");
  for (const std::string& key : listed) {
    if (std::regex_match(key, chord_name)) listed_chords.insert(key);
  }
  EXPECT_EQ(listed_chords, chords) << "the manual page's Ctrl+Shift rows and the window's chords differ";
  // The window's other keys of its own.
  EXPECT_TRUE(listed.contains("Alt+Enter"));
  EXPECT_TRUE(listed.contains("PrintScreen"));
}

}  // namespace
}  // namespace slopewright
