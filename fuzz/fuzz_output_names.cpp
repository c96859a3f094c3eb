// Fuzzes the checks on output names: the input's NUL-separated pieces are
// names, each looked up as an output (FindOutputTarget only looks: lstat,
// readlink, realpath, fcntl) and recorded as a batch records it. Nothing
// may crash, and what the batch relies on holds: a failure has its reason,
// a descriptor its number, a name's keys are the same when it is looked up
// again, and a name with keys recorded once is named before the second
// time (a picture never replaces another silently).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/OutputTarget.h"
#include "replay/batch/OutputNames.h"

using namespace slopewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  OutputNames names;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    const std::string name(input.substr(start, std::min<std::size_t>(end - start, PATH_MAX)));
    start = end + 1;

    const OutputTarget target = FindOutputTarget(name);
    if (target.kind == OutputTarget::Kind::kFailed && target.error == 0) __builtin_trap();
    if (target.kind == OutputTarget::Kind::kDescriptor && target.descriptor < 0) __builtin_trap();
    if ((target.kind == OutputTarget::Kind::kFile || target.kind == OutputTarget::Kind::kStream) &&
        target.path.empty()) {
      __builtin_trap();
    }
    const std::vector<SameFileKey> keys = SameFileKeys(target);
    if (keys != SameFileKeys(FindOutputTarget(name))) __builtin_trap();
    if (ShareAKey(keys, keys) != !keys.empty()) __builtin_trap();
    names.NamedBefore(keys);
    if (!keys.empty() && !names.NamedBefore(keys)) __builtin_trap();
  }
  return 0;
}
