// Fuzzes the description check: any bytes as an installation description, read with the installer's own
// parser, model and initialisation in both modes and the check's own well-formed reading. The check never
// fails on its input; every finding names a line of the text (or none) and they come in line order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/support/FuzzMachine.h"
#include "tools/pack/DescriptionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzMachine machine("description-check-fuzz");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Pack::CheckFinding> findings = Pack::checkDescription(text.c_str(), "");
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    int32_t previous = 0;
    for (const Pack::CheckFinding& finding : findings) {
        FuzzSupport::check(finding.line >= previous && finding.line <= lines && !finding.text.empty());
        previous = finding.line;
    }
    return 0;
}
