#include <gtest/gtest.h>

#include "hosts/window/KeyRecording.h"

namespace slopewright {
namespace {

// The break discards what the program had not read yet, so the recording
// leaves it out, and everything typed after the break.
TEST(KeyRecording, TheBreakDropsUnreadKeysAndWhatFollows) {
  KeyRecording recording;
  recording.Add({PcKeyKind::kCharacter, '1'}, 0);
  recording.Add({PcKeyKind::kCharacter, '2'}, 0);  // '1' was read
  recording.Add({PcKeyKind::kScanCode, 0x43}, 1);  // '2' still queued
  recording.Add({PcKeyKind::kBreak, 0}, 3);        // '2' and F9's two codes unread
  recording.Add({PcKeyKind::kCharacter, '3'}, 0);
  EXPECT_EQ(recording.Script(), "1{Ctrl+Break}");
}

// F9 at the title: the title's wait reads its 0, and a break during the
// credits' pause discards its scan code; the replay must read the 0 alone.
TEST(KeyRecording, TheBreakKeepsTheHalfOfAKeyThatWasRead) {
  KeyRecording recording;
  recording.Add({PcKeyKind::kScanCode, 0x43}, 0);
  recording.Add({PcKeyKind::kBreak, 0}, 1);
  EXPECT_EQ(recording.Script(), "{#0}{Ctrl+Break}");
}

TEST(KeyRecording, NothingCountsAfterTheEnd) {
  KeyRecording recording;
  recording.Add({PcKeyKind::kCharacter, ' '}, 0);
  recording.Stop();
  recording.Add({PcKeyKind::kCharacter, 'x'}, 0);
  EXPECT_EQ(recording.Script(), " ");
}

}  // namespace
}  // namespace slopewright
