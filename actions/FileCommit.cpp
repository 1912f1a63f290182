#include "actions/FileCommit.h"

#include "core/ErrorChain.h"
#include "core/PFileStream.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

namespace FileCommit {

namespace {

constexpr int kNameAttempts = 1000;

// The n-th candidate of a name beside `target` ending with `suffix`: n 0 has no number.
std::string candidate(const std::string& target, int n, const char* suffix) {
    return n == 0 ? target + suffix : target + "." + std::to_string(n) + suffix;
}

bool isNameTaken(uint32_t code) {
    return code == Platform::kErrorFileExists || code == Platform::kErrorAlreadyExists;
}

} // namespace

uint32_t createNew(const std::string& path) {
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    file.OpenWithAccess(error, path.c_str(), PFileStream::kGenericWrite, 0, PFileStream::kCreateNew);
    uint32_t code = 0;
    if (error) {
        code = static_cast<uint32_t>(KUtils::getErrorCode(error));
        if (code == 0)
            code = Platform::kErrorCannotMake;
        // The stream reports an existing file as the system did; either code means the name is taken.
        if (Platform::fileExists(path) && !isNameTaken(code))
            code = Platform::kErrorFileExists;
    }
    KUtils::releaseError(error);
    if (!code)
        file.Close(error);
    KUtils::releaseError(error);
    return code;
}

uint32_t createBeside(const std::string& target, std::string& partialOut) {
    partialOut.clear();
    uint32_t code = Platform::kErrorFileExists;
    for (int n = 0; n < kNameAttempts && isNameTaken(code); ++n) {
        const std::string name = candidate(target, n, ".partial");
        code = createNew(name);
        if (code == 0)
            partialOut = name;
    }
    return code;
}

uint32_t commit(const std::string& partial, const std::string& target) {
    return Platform::replaceFile(partial, target);
}

} // namespace FileCommit
