#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include <bit>
#include <cstring>
#include <utility>
#include <variant>

#include "files/PngImage.h"
#include "hosts/kit/LineWords.h"
#include "hosts/kit/PauseCountdown.h"
#include "hosts/kit/Titles.h"
#include "hosts/kit/WaitHints.h"
#include "hosts/kit/WaitPlaces.h"
#include "hosts/web/PageProtocol.h"
#include "keyboard/KeyScript.h"
#include "screen/Palette.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

// The page's side of each call is in programs/page/script/page.js (the object
// `Page`). The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, PageShowPicture, (const std::uint8_t* rgba, int length), {
  Page.showPicture(HEAPU8.subarray(rgba, rgba + length));
});
EM_ASYNC_JS(void, PageNextKey, (), { await Page.nextKey(); });
EM_ASYNC_JS(void, PageSleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
// Lets the browser draw a frame and handle events in the middle of a
// link's keys, which are otherwise typed without a pause.
EM_ASYNC_JS(void, PageYield, (), { await new Promise(resolve => setTimeout(resolve, 0)); });
EM_JS(void, PageOutput, (const char* text, int length), { Page.output(UTF8ToString(text, length)); });
EM_JS(void, PageShowWords, (const char* lines, int length), { Page.showWords(UTF8ToString(lines, length)); });
EM_JS(void, PageDescribeWait, (const char* place, const char* kind, const char* hint, const char* title,
                               const char* prompt, const char* equation, const char* where, int keys_left), {
  Page.describeWait({ place: UTF8ToString(place), kind: UTF8ToString(kind), hint: UTF8ToString(hint),
                      title: UTF8ToString(title), prompt: UTF8ToString(prompt), equation: UTF8ToString(equation),
                      where: UTF8ToString(where), keysLeft: keys_left });
});
// The drawn line for the page's words and its sound: the sentences, one a
// line, and the part of the line inside the plot from left to right, in the
// plot's units, when there is one (`shown` 0: none). The ends come as the
// program's own number texts (plain or E notation, which the script reads
// as numbers), so no number parsing is built into the program. Empty
// sentences: the graph has left the screen.
EM_JS(void, PageDescribeLine, (const char* sentences, int length, int shown, const char* from_x,
                               const char* from_y, const char* to_x, const char* to_y), {
  const text = UTF8ToString(sentences, length);
  const at = (x, y) => ({ x: Number(UTF8ToString(x)), y: Number(UTF8ToString(y)) });
  Page.describeLine({ sentences: text.length === 0 ? [] : text.split('\n'),
                      shown: shown ? { from: at(from_x, from_y), to: at(to_x, to_y) } : null });
});
// A pause's count: the line under the controls, the tab's title, the whole
// seconds left, and whether a break waits for its end (PauseState below).
EM_JS(void, PageShowPause, (const char* hint, const char* title, int seconds_left, int after_break), {
  Page.showPause(UTF8ToString(hint), UTF8ToString(title), seconds_left, after_break !== 0);
});
EM_JS(void, PageShowTypedLine, (const char* line, int length), { Page.showTypedLine(UTF8ToString(line, length)); });
EM_JS(void, PageExplain, (const char* sentence, int length), { Page.explain(UTF8ToString(sentence, length)); });
// A link's script as UTF-8 (freed by the caller) and its length in bytes,
// so a NUL in it reaches the parser, which refuses it; null for none.
EM_JS(char*, PageLinkScript, (int* length), {
  const script = Page.linkScript();
  if (script === null) return 0;
  const size = lengthBytesUTF8(script) + 1;
  const address = _malloc(size);
  stringToUTF8(script, address, size);
  HEAP32[length >> 2] = size - 1;
  return address;
});
EM_JS(void, PageRefuseLink, (const char* reason, int length), { Page.refuseLink(UTF8ToString(reason, length)); });
EM_JS(void, PageLinkPlayed, (), { Page.linkPlayed(); });
EM_ASYNC_JS(void, PageEndAndWaitForRunAgain, (int status), { await Page.ended(status); });
// clang-format on

namespace slopewright {

namespace {

WebHost* active_host = nullptr;

// What PageShowPause's last number says of a pause.
enum PauseState : int { kPauseCounting = 0, kPauseEndsRun = 1 };

// The palette as the canvas's pixels hold it: red, green, blue and an
// opaque alpha in memory order, so each pixel is one four-byte store.
static_assert(std::endian::native == std::endian::little);
constexpr std::array<std::uint32_t, 16> kCanvasPalette = [] {
  std::array<std::uint32_t, 16> canvas{};
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    const std::uint32_t rgb = kPalette[i];
    canvas[i] = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000U;
  }
  return canvas;
}();

}  // namespace

WebHost::WebHost() {
  active_host = this;
  // A link's keys, for the first run.
  int length = 0;
  if (char* script = PageLinkScript(&length)) {
    const std::string refusal = PlayScript({script, static_cast<std::size_t>(length)});
    std::free(script);
    if (!refusal.empty()) PageRefuseLink(refusal.data(), static_cast<int>(refusal.size()));
  }
}

WebHost::~WebHost() { active_host = nullptr; }

void WebHost::Present(const Framebuffer& picture) {
  // While a link's keys are typed, only the picture at the end of them (or
  // at a pause for the browser to draw) is shown: converting and drawing
  // every one would cost far more than the program's run.
  if (!scripted_.empty()) {
    unshown_ = &picture;
    return;
  }
  Show(picture);
}

void WebHost::Show(const Framebuffer& picture) {
  unshown_ = nullptr;
  shown_ = picture;
  std::size_t i = 0;
  std::array<std::uint8_t, Framebuffer::kWidth> pixels{};
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (const std::uint8_t index : picture.UnpackRow(y, pixels)) {
      std::memcpy(&rgba_[4 * i], &kCanvasPalette[index & 0x0F], 4);
      ++i;
    }
  }
  PageShowPicture(rgba_.data(), static_cast<int>(rgba_.size()));
  ShowTypedLineIfUnshown();
  if (!words_changed_) return;
  words_changed_ = false;
  std::string lines;
  for (const std::string& line : words_.Lines()) {
    if (!lines.empty()) lines += '\n';
    lines += line;
  }
  PageShowWords(lines.data(), static_cast<int>(lines.size()));
}

void WebHost::ShowUnshown() {
  if (unshown_) Show(*unshown_);
  ShowTypedLineIfUnshown();
}

void WebHost::ShowTypedLineIfUnshown() {
  if (!typed_line_unshown_) return;
  typed_line_unshown_ = false;
  PageShowTypedLine(typed_line_.data(), static_cast<int>(typed_line_.size()));
}

void WebHost::ShowWords(const DrawnWords& words) {
  words_.Apply(words);
  words_changed_ = true;
  // Clearing the screen takes the graph, and its description, away.
  if (words.kind == DrawnWords::Kind::kClearScreen && line_described_) {
    line_described_ = false;
    PageDescribeLine("", 0, 0, "", "", "", "");
  }
}

void WebHost::DescribeLine(const DrawnLine& line) {
  std::string sentences;
  for (const std::string& sentence : LineSentences(line)) {
    if (!sentences.empty()) sentences += '\n';
    sentences += sentence;
  }
  const ShownPart none;
  const ShownPart& shown = line.shown ? *line.shown : none;
  PageDescribeLine(sentences.data(), static_cast<int>(sentences.size()), line.shown ? 1 : 0, shown.enters.at.x.c_str(),
                   shown.enters.at.y.c_str(), shown.leaves.at.x.c_str(), shown.leaves.at.y.c_str());
  line_described_ = true;
}

void WebHost::DescribeWaits(const WaitDescription& wait) {
  const std::string hint = WaitHint(wait);
  const std::string prompt(wait.place == WaitPlace::kPrompt ? wait.prompt : std::string_view{});
  const std::string equation(wait.equation);
  const std::string place(WordsOf(wait.place).name);
  const std::string kind(KindName(wait.kind));
  const std::string where = WhereWaiting(wait.place, wait.prompt_form, wait.prompt);
  PageDescribeWait(place.c_str(), kind.c_str(), hint.c_str(), HintTitle(hint).c_str(), prompt.c_str(), equation.c_str(),
                   where.c_str(), wait.keys_left);
}

void WebHost::Type(const KeyPress& press, KeyQueue& keys) {
  // The console's queue is the only one: what it holds is what a break
  // would discard.
  record_.Add(press, keys.Size());
  Deliver(press, keys);
}

void WebHost::WaitForKey(KeyQueue& keys) {
  keys_ = &keys;
  while (keys.Empty() && !keys.BreakPending()) {
    if (scripted_.empty()) {
      PageNextKey();
      continue;
    }
    Type(scripted_.front(), keys);
    scripted_.pop_front();
    if (scripted_.empty()) {
      FinishScript(keys);
    } else if (emscripten_get_now() - slice_start_ >= kScriptSliceMilliseconds) {
      // The picture so far, and a frame for the browser to draw it in.
      ShowUnshown();
      PageYield();
      slice_start_ = emscripten_get_now();
    }
  }
  keys_ = nullptr;
}

void WebHost::FinishScript(KeyQueue& keys) {
  // The program presented the screen before this wait and has not drawn
  // since, so the picture it presented is still the screen.
  ShowUnshown();
  PageLinkPlayed();
  for (const KeyPress& press : typed_while_scripted_) Type(press, keys);
  typed_while_scripted_.clear();
}

void WebHost::Pause(std::uint16_t milliseconds, KeyQueue& keys) {
  // A link's keys skip the pauses, as the replay tool does.
  if (!scripted_.empty()) return;
  keys_ = &keys;
  // The page counts the pause down in whole seconds.
  for (pause_left_ = milliseconds; pause_left_ > 0;) {
    ShowPause();
    const std::uint32_t step = UntilCountChanges(pause_left_);
    PageSleep(static_cast<int>(step));
    pause_left_ -= step;
  }
  keys_ = nullptr;
}

void WebHost::ShowPause() {
  // A break waits for the pause's end: the page says so from the moment it
  // is pressed.
  const int seconds_left = static_cast<int>(WholeSecondsLeft(pause_left_));
  if (keys_->BreakPending()) {
    const std::string hint = PauseHintAfterBreak(pause_left_);
    PageShowPause(hint.c_str(), PauseTitleAfterBreak(pause_left_).c_str(), seconds_left, kPauseEndsRun);
    return;
  }
  const std::string hint = PauseHint(pause_left_);
  PageShowPause(hint.c_str(), HintTitle(hint).c_str(), seconds_left, kPauseCounting);
}

void WebHost::ShowTypedLine(std::string_view line) {
  typed_line_.clear();
  for (const char code : line) AppendUtf8(typed_line_, kCodePage437[static_cast<std::uint8_t>(code)]);
  // Like the picture, shown once a link's keys are typed.
  typed_line_unshown_ = true;
  if (scripted_.empty()) ShowTypedLineIfUnshown();
}

void WebHost::WriteOutput(std::string_view text) { PageOutput(text.data(), static_cast<int>(text.size())); }

void WebHost::Explain(std::string_view sentence) { PageExplain(sentence.data(), static_cast<int>(sentence.size())); }

void WebHost::AfterEnd(const ProgramEnd& /*ending*/) { record_.Stop(); }

void WebHost::ShowEndAndWaitForRunAgain(int status) {
  // A link's keys that ended the run before they ran out: the end's picture.
  ShowUnshown();
  PageEndAndWaitForRunAgain(status);
  words_ = {};
  words_changed_ = true;
  record_ = {};
  scripted_.clear();
  typed_while_scripted_.clear();
}

WebHost::KeyOutcome WebHost::KeyDown(const DomKeyDown& key_down) {
  if (!keys_) return {};
  const KeyTranslation translation = TranslateDomKeyDown(key_down);
  if (!ProgramTakesKey(translation, key_down)) return {};
  // Typed while a link's keys are: after them, as a keyboard types ahead.
  if (!scripted_.empty()) {
    typed_while_scripted_.insert(typed_while_scripted_.end(), translation.presses.begin(), translation.presses.end());
    return {true, translation.command};
  }
  const bool broken_before = keys_->BreakPending();
  for (const KeyPress& press : translation.presses) Type(press, *keys_);
  if (pause_left_ > 0 && !broken_before && keys_->BreakPending()) ShowPause();
  return {true, translation.command};
}

std::string WebHost::PlayScript(std::string_view script) {
  if (script.size() > kLargestScriptBytes) {
    return "longer than " + std::to_string(kLargestScriptBytes / (1024 * 1024)) + " MiB";
  }
  auto parsed = ParseKeyScript(script);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) return error->Describe();
  const auto& presses = std::get<std::vector<KeyPress>>(parsed);
  scripted_.assign(presses.begin(), presses.end());
  slice_start_ = emscripten_get_now();
  return {};
}

std::string WebHost::KeysSoFar() const { return record_.Script(); }

std::vector<std::uint8_t> WebHost::PicturePng() const { return EncodePng(shown_); }

}  // namespace slopewright

// Called by the page for every keydown. Returns 0 for a key the browser
// keeps; otherwise KeyOutcomeBit flags (PageProtocol.h).
extern "C" EMSCRIPTEN_KEEPALIVE int SlopewrightKeyDown(const char* code, const char* key, int modifiers, int repeat) {
  if (!slopewright::active_host) return 0;
  const slopewright::DomKeyDown key_down{code, key, static_cast<std::uint8_t>(modifiers), repeat != 0};
  const auto outcome = slopewright::active_host->KeyDown(key_down);
  if (!outcome.taken) return 0;
  int answer = slopewright::kKeyTaken;
  for (const auto& [command, bit] : slopewright::kPageCommands) {
    if (command == outcome.command) answer |= bit;
  }
  return answer;
}

// Called by the page's Save picture button: the PNG file's bytes, valid until
// the next call, and their count in `length`.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* SlopewrightPicturePng(int* length) {
  static std::vector<std::uint8_t> png;
  png = slopewright::active_host ? slopewright::active_host->PicturePng() : std::vector<std::uint8_t>{};
  *length = static_cast<int>(png.size());
  return png.data();
}

// Called by the page's Share button: the run's key record so far as a key
// script (UTF-8, NUL-terminated), valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* SlopewrightKeysSoFar() {
  static std::string script;
  script = slopewright::active_host ? slopewright::active_host->KeysSoFar() : std::string{};
  return script.c_str();
}
