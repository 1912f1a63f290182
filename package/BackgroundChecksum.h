// The installer's self-check run on a thread of its own, so that the first dialogs show while the whole file
// is hashed: started when the package is chosen, asked for its answer before anything changes the machine.
// Destroying it stops the pass at its next piece and joins the thread.
//
//   BackgroundChecksum check(path, packageOffset);   // the pass starts
//   ...                                               // dialogs
//   if (!check.passed()) ...                          // waits for the answer; damaged
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class BackgroundChecksum {
public:
    BackgroundChecksum(std::string fileName, uint32_t packageOffset);
    ~BackgroundChecksum();
    BackgroundChecksum(const BackgroundChecksum&) = delete;
    BackgroundChecksum& operator=(const BackgroundChecksum&) = delete;

    // Waits for the pass to end: verifyInstallerChecksum's answer. From one thread at a time.
    bool passed();

private:
    std::atomic<bool> stop_{false};
    bool passed_ = false;
    std::thread thread_;
};
