#include "platform/ProcessImage.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/Errno.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace Platform {

uint32_t getProcessImagePath(uint32_t processId, std::string& pathOut) {
    std::string link =
        processId == 0 ? std::string("/proc/self/exe") : "/proc/" + std::to_string(processId) + "/exe";
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno == ENOENT ? kErrorInvalidParameter : errorFromErrno(errno);
        if (static_cast<size_t>(length) < buffer.size())
            return fromHost(std::string_view(buffer.data(), static_cast<size_t>(length)), pathOut);
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace Platform
