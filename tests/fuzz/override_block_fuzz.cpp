// Fuzzes the reader of the executable's command-line override block: any bytes, at the size they come
// (the real block has 4,096), then the evaluation of what was read against a fixed command line. Every
// text that was read must lie inside the input and the counts must keep to their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/CommandLineOverride.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

const CmdParamList& commandLine() {
    static CmdParamList* list = [] {
        auto* made = new CmdParamList;
        PStringArray texts(CmdParamList::kGrowthStep);
        for (const char* argument : {"-gui=0", "-auto", "-quiet=1", "-configFile=C:\\a.xml", "-gui=1"}) {
            texts.setCount(texts.count + 1);
            PString::assign(texts[texts.count - 1], argument);
        }
        made->parse(texts);
        return made;
    }();
    return *list;
}

void checkPairs(const GrowableArray<CmdParamPair>& pairs, size_t size) {
    check(pairs.count >= 0 && uint32_t(pairs.count) <= CommandLineOverride::kMaxParams);
    for (const CmdParamPair& pair : pairs)
        check(pair.name && std::strlen(pair.name) < size && (!pair.value || std::strlen(pair.value) < size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OverrideList list;
    KUtils::ErrorRecord* error = nullptr;
    const bool read = CommandLineOverride::readOverrides(list, error, data, size) == nullptr;
    KUtils::releaseError(error);
    if (!read)
        return 0;
    check(list.count >= 1 && uint32_t(list.count) <= CommandLineOverride::kMaxOverrides);
    for (const OverrideRecord& record : list) {
        checkPairs(record.conditions, size);
        checkPairs(record.implications, size);
        check(record.implications.count >= 1);
    }
    GrowableArray<CmdParamPair> implied(CmdParamList::kGrowthStep);
    CommandLineOverride::evaluate(list, implied, commandLine());
    check(implied.count <= int32_t(CommandLineOverride::kMaxOverrides * CommandLineOverride::kMaxParams));
    return 0;
}
