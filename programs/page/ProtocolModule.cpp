// Writes the page script's protocol module, the file named by its one
// argument: the numbers and names the script shares with the program,
// taken from the program's own definitions, so the script never spells one
// itself. Built for the browser and run under Node by the web build
// (cmake/Web.cmake), which puts the module first in the page's script.
//   page-protocol-module OUTPUT
#include <cstddef>
#include <cstdio>
#include <string>

#include "ending/Termination.h"
#include "graph/PlotArea.h"
#include "hosts/kit/WaitHints.h"
#include "hosts/kit/WaitPlaces.h"
#include "hosts/web/DomKeys.h"
#include "hosts/web/PageProtocol.h"
#include "screen/Framebuffer.h"

namespace {

using slopewright::WaitKind;
using slopewright::WaitPlace;

struct NumberField {
  const char* name;
  int value;
};

struct NameField {
  const char* name;
  WaitKind kind;
};

struct PlaceField {
  const char* name;
  WaitPlace place;
};

// clang-format off
constexpr NumberField kModifierFields[] = {
    {"ctrl",     slopewright::kDomCtrl},
    {"shift",    slopewright::kDomShift},
    {"alt",      slopewright::kDomAlt},
    {"altGraph", slopewright::kDomAltGraph},
    {"numLock",  slopewright::kDomNumLock},
};
constexpr NumberField kKeyOutcomeFields[] = {
    {"taken",             slopewright::kKeyTaken},
    {"togglesFullScreen", slopewright::kKeyTogglesFullScreen},
    {"savesPicture",      slopewright::kKeySavesPicture},
    {"leavesPicture",     slopewright::kKeyLeavesPicture},
    {"playsLine",         slopewright::kKeyPlaysLine},
};
constexpr NameField kWaitKindFields[] = {
    {"anyKey", WaitKind::kAnyKey},
    {"menu",   WaitKind::kMenu},
    {"number", WaitKind::kNumber},
};
constexpr PlaceField kWaitPlaceFields[] = {
    {"title",   WaitPlace::kTitle},
    {"credits", WaitPlace::kEndOfOpeningCredits},
    {"menu",    WaitPlace::kMenu},
    {"prompt",  WaitPlace::kPrompt},
    {"graph",   WaitPlace::kAfterGraph},
};
// clang-format on

// One line: export const NAME = { field: value, ... };
template <typename Field, std::size_t N, typename ValueText>
void AddObject(std::string& text, const char* name, const Field (&fields)[N], ValueText value_text) {
  text += std::string("export const ") + name + " = {";
  const char* separator = " ";
  for (const Field& field : fields) {
    text += separator;
    text += field.name;
    text += ": ";
    text += value_text(field);
    separator = ", ";
  }
  text += " };\n";
}

std::string ModuleText() {
  std::string text =
      "// Written by the build from the program's own definitions\n"
      "// (programs/page/ProtocolModule.cpp): the numbers and names the page's\n"
      "// script shares with the program. Not to be edited.\n";
  const auto number = [](const NumberField& field) { return std::to_string(field.value); };
  text += "export const kPictureWidth = " + std::to_string(slopewright::Framebuffer::kWidth) + ";\n";
  text += "export const kPictureHeight = " + std::to_string(slopewright::Framebuffer::kHeight) + ";\n";
  // The exit status of a run the user stopped with a break.
  text +=
      "export const kStoppedStatus = " + std::to_string(static_cast<int>(slopewright::ExitStatus::kUserBreak)) + ";\n";
  // The plot square in the picture's top-left corner, which the page's
  // Zoom to the plot enlarges.
  text += "export const kPlotSize = " + std::to_string(slopewright::kPlotSize) + ";\n";
  AddObject(text, "kModifier", kModifierFields, number);
  AddObject(text, "kKeyOutcome", kKeyOutcomeFields, number);
  AddObject(text, "kWaitKind", kWaitKindFields, [](const NameField& field) {
    return std::string("'") + std::string(slopewright::KindName(field.kind)) + "'";
  });
  AddObject(text, "kWaitPlace", kWaitPlaceFields, [](const PlaceField& field) {
    return std::string("'") + std::string(slopewright::WordsOf(field.place).name) + "'";
  });
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: page-protocol-module OUTPUT\n", stderr);
    return 2;
  }
  const std::string text = ModuleText();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "page-protocol-module: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
