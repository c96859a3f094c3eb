#include <gtest/gtest.h>

#include "platform/window/KeyRecording.h"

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

TEST(KeyRecording, NothingCountsAfterTheEnd) {
  KeyRecording recording;
  recording.Add({PcKeyKind::kCharacter, ' '}, 0);
  recording.Stop();
  recording.Add({PcKeyKind::kCharacter, 'x'}, 0);
  EXPECT_EQ(recording.Script(), " ");
}

}  // namespace
}  // namespace slopewright
