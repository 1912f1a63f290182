#include "core/SystemUtilsProcess.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/ErrorCodes.h"
#include "platform/ProcessImage.h"

namespace KUtils {

PString*& getProcessImagePath(PString*& out, unsigned processId) {
    out = nullptr;
    std::string path;
    if (Platform::getProcessImagePath(processId, path) != Platform::kErrorSuccess || path.empty())
        return out;
    return PString::fromBytes(out, path.data(), path.size());
}

size_t getProcessImagePath(char* buffer, size_t size, unsigned processId) {
    if (!buffer || size == 0)
        return 0;
    std::string path;
    if (Platform::getProcessImagePath(processId, path) != Platform::kErrorSuccess || path.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t copied = path.size() < size ? path.size() : size - 1;
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

PString*& getProcessImageDir(PString*& out) {
    getProcessImagePath(out, 0);
    const char* path = PString::text(out);
    if (!path)
        return out;
    const char* separator = std::strrchr(path, '\\');
    if (!separator) {
        PString::release(out);
        return out;
    }
    PString* directory = nullptr;
    PString::fromBytes(directory, path, static_cast<size_t>(separator - path));
    PString::moveAssign(out, directory);
    return out;
}

void debugPrint(const char* format, ...) {
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length > 0)
        Platform::debugOutput(line);
}

} // namespace KUtils
