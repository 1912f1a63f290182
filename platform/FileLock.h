// A lock that processes of one machine take on a file, to do one thing at a time (one installation of a
// product): taken without waiting, held while the object lives, and released by the system when the
// process ends in any way, a kill included. The file is created when missing and stays; its folder must
// exist. On this system it is a whole-file flock lock; elsewhere a file opened without sharing.
//
//   std::unique_ptr<Platform::FileLock> lock;
//   if (uint32_t error = Platform::FileLock::acquire("C:\\ProgramData\\App\\app.lock", lock)) ...
//   // kErrorLockViolation: another process holds it
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Platform {

class FileLock {
public:
    // Takes the lock on `path`: kErrorLockViolation (33) when another holder has it (another process, or
    // another lock object of this one), the errors of opening the file otherwise.
    static uint32_t acquire(std::string_view path, std::unique_ptr<FileLock>& lockOut);

    ~FileLock(); // releases it
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_;
};

} // namespace Platform
