/*
 * Holds the title, the opening credits and the closing credits as constant lists of steps, which
 * RunScreen carries out in order. A colour or font step applies to the text steps after it, so
 * moving one changes how the later lines look. Each key wait is preceded by its description, which
 * has to reach the console before the wait begins.
 */
#include "app/FramingScreens.h"

#include "app/ScreenSteps.h"
#include "screen/Palette.h"

namespace slopewright {

namespace {

// These five lines are shared by the opening and closing credits, so an edit here changes both
// screens. The leading spaces are part of the text drawn and indent the continuation lines.
constexpr std::string_view kAuthor = "Orveldane: Author,";
constexpr std::string_view kCreator = "           Creator of Tallowmere,";
constexpr std::string_view kQuoddle = "           The Quoddle.";
constexpr std::string_view kDistributor = "Kestimor: Main Distrubutor,";
constexpr std::string_view kTester = "               Main Beta Tester.";

// clang-format off
constexpr ScreenStep kTitleScreen[] = {
    UseColour(kMagenta), UseFont(TextFont::kGothic, 4),
    WriteText(50, 100, "Tallowmere proudly presents..."),
    UseColour(kLightBlue), UseFont(TextFont::kGothic, 8),
    WriteText(60, 180, "Slopewright"),
    WriteText(80, 260, "version 1.00"),
    UseFont(TextFont::kBitmap, 1), UseColour(kDarkGrey),
    WriteText(0, 400, "Graphs one straight line, given by two points or by its equation."),
    DescribeKeyWait(WaitPlace::kTitle),
    WaitForKey(),
};

constexpr ScreenStep kOpeningCredits[] = {
    ClearScreen(), UseColour(kMagenta), UseFont(TextFont::kGothic, 4),
    WriteText(0, 50, kAuthor),
    WriteText(0, 80, kCreator),
    WriteText(0, 110, kQuoddle),
    UseColour(kLightRed), UseFont(TextFont::kBitmap, 2),
    WriteText(0, 160, kDistributor),
    WriteText(0, 190, kTester),
    PauseFor(10000),  // keys typed meanwhile stay queued for the wait below
    UseFont(TextFont::kBitmap, 1), UseColour(kLightGrey),
    WriteText(0, 400, "Press any key to continue."),
    DescribeKeyWait(WaitPlace::kEndOfOpeningCredits),
    WaitForKey(),
};

// The opening credits once more, the last two lines at size 1, no wait.
constexpr ScreenStep kClosingCredits[] = {
    ClearScreen(), UseColour(kMagenta), UseFont(TextFont::kGothic, 4),
    WriteText(0, 50, kAuthor),
    WriteText(0, 80, kCreator),
    WriteText(0, 110, kQuoddle),
    UseColour(kLightRed), UseFont(TextFont::kBitmap, 1),
    WriteText(0, 160, kDistributor),
    WriteText(0, 190, kTester),
};
// clang-format on

}  // namespace

void ShowTitleScreen(Devices devices) { RunScreen(devices, kTitleScreen); }
void ShowOpeningCredits(Devices devices) { RunScreen(devices, kOpeningCredits); }
void ShowClosingCredits(Devices devices) { RunScreen(devices, kClosingCredits); }

// Counts the WaitForKey steps in the tables themselves, so the result follows any change to them.
// At present it is 1 + 1 = 2; the pause and the wait descriptions add nothing.
int KeysBeforeMenu() { return KeyWaitsIn(kTitleScreen) + KeyWaitsIn(kOpeningCredits); }

}  // namespace slopewright
