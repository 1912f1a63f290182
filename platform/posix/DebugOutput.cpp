#include "platform/DebugOutput.h"

#include "platform/Environment.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

void debugOutput(std::string_view text) {
    static const std::optional<std::string> target = getEnvironmentVariable("TARVO_INSTALLER_DEBUG_OUTPUT");
    if (!target || target->empty() || text.empty())
        return;
    int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write per text, so that lines from several threads do not interleave inside a line.
    [[maybe_unused]] ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

} // namespace Platform
