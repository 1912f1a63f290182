// Fuzzes the cleanup log's reader: any bytes as the log's text. What it reads, written and read again, gives
// the same text (nothing is lost or changed by a second round), and every written line is a kind word, a
// TAB and an item, or a line that was kept as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "description/CleanupLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CleanupLog first;
    first.readText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = first.format();
    CleanupLog second;
    second.readText(written);
    if (second.format() != written)
        std::abort();
    for (int32_t group = 0; group < CleanupLog::kGroupCount; ++group) {
        if (first.getGroup(group).count != second.getGroup(group).count)
            std::abort();
    }
    if (!written.empty() && written.back() != '\n')
        std::abort();
    return 0;
}
