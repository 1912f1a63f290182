// PFileConsole: the log sink that writes a file through a PFileStream (core/PFileStream.h). Constructed
// closed; open creates the file (mode 0 truncates, 1 appends: PFileStream::Create) and closes any file
// opened before. Lines written while no file is open are dropped, as are write and flush errors; each such
// write is counted (failedWriteCount).
//
//   PFileConsole actionLog;
//   actionLog.open(error, logPath, 0);
//   actionLog.prefixFlags = 0;           // records only
//   actionLog.print("FILE\t%s", path);   // "FILE\t...\r\n"
#pragma once

#include <cstdint>

#include "core/PConsole.h"
#include "core/PFileStream.h"

class PFileConsole : public PConsole {
public:
    // When set, every write is followed by a flush of the file; open clears it.
    int32_t flushFlag = 0;

    PFileConsole() = default;
    // Closes a file still open.
    ~PFileConsole() override;

    // The result of creating the file. When it fails the stream stays attached and the sink is not open.
    KUtils::ErrorRecord* open(KUtils::ErrorRecord*& errorOut, const char* fileName, uint32_t mode) override;
    // Closes and drops the stream; always succeeds.
    KUtils::ErrorRecord* close(KUtils::ErrorRecord*& errorOut) override;
    void write(const char* bytes, size_t length) override;
    // True when a stream exists and is open.
    bool isOpen() const override;
    // Writes while no file was open, writes cut short and failed flushes.
    uint64_t failedWriteCount() const override { return failedWrites_; }

private:
    PFileStream* stream_ = nullptr; // owned; null while closed
    uint64_t failedWrites_ = 0;
};
