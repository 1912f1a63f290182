// Fuzzes the text-file modification engine: the bytes before the first NUL are a modification source, the
// rest the target file. Whatever they hold, nothing is read outside the input, the modification only adds
// lines, and when it found every block its undo gives back the target byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "actions/FileModification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view source = input.substr(0, split);
    const std::string_view target = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    ModificationList pairs;
    if (!readModificationSource(pairs, source))
        return 0;
    LineList lines = readLines(target);
    const size_t before = lines.size();
    const int32_t applied = applyAddAfter(lines, pairs);
    if (applied != kModificationDone && applied != kModificationNotFound)
        std::abort();
    if (lines.size() < before)
        std::abort();
    // The modified file is read back from its bytes, as the uninstallation reads it.
    LineList modified = readLines(writeLines(lines));
    const int32_t undone = undoAddAfter(modified, pairs);
    if (undone != kModificationDone && undone != kModificationNotFound)
        std::abort();
    if (applied == kModificationDone && (undone != kModificationDone || writeLines(modified) != target))
        std::abort();
    return 0;
}
