/*
 * Verifies the package checksum on a thread of its own; asking for the result waits for it, while
 * destruction requests a stop and then joins.
 */
#include "package/BackgroundChecksum.h"

#include <utility>

#include "package/InstallerChecksum.h"

BackgroundChecksum::BackgroundChecksum(std::string fileName, uint32_t packageOffset)
    : thread_([this, name = std::move(fileName), packageOffset] {
          passed_ = verifyInstallerChecksum(name.c_str(), packageOffset, &stop_);
      }) {}

BackgroundChecksum::~BackgroundChecksum() {
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundChecksum::passed() {
    if (thread_.joinable())
        thread_.join();
    // Read only after the join, so the thread's write is complete.
    return passed_;
}
