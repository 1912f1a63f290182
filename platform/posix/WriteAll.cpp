#include "platform/posix/WriteAll.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

uint32_t writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errorFromErrno(errno);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return kErrorSuccess;
}

} // namespace Platform
