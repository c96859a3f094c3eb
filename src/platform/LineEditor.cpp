/*
 * Collects one line from console keys, echoing what it stores; codes below 32 other than Enter,
 * and characters beyond the limit, are dropped without echo.
 */
#include "platform/LineEditor.h"

#include "platform/Console.h"

namespace slopewright {

void EditLine(Console& console, LineBuffer& line) {
  std::size_t length = 0;
  for (;;) {
    const std::uint8_t code = console.NextKey();
    if (code == 13) {
      console.Echo("\r\n");
      // The buffer needs room for two bytes beyond kMaxCharacters.
      line.bytes[length] = 13;
      line.bytes[length + 1] = 10;
      line.end = length + 2;
      line.position = 0;
      return;
    }
    if (code >= 32 && length < LineBuffer::kMaxCharacters) {
      line.bytes[length++] = code;
      console.Echo(std::string_view(reinterpret_cast<const char*>(&code), 1));
    }
  }
}

}  // namespace slopewright
