#include "core/PFileConsole.h"

#include <new>

using KUtils::ErrorRecord;

PFileConsole::~PFileConsole() {
    ErrorRecord* ignored = nullptr;
    close(ignored);
}

ErrorRecord* PFileConsole::open(ErrorRecord*& errorOut, const char* fileName, uint32_t mode) {
    ErrorRecord* ignored = nullptr;
    close(ignored);
    flushFlag = 0;
    stream_ = new (std::nothrow) PFileStream();
    if (!stream_)
        return KUtils::makeError(errorOut, "PFileConsole::open", -1,
                                 "Failed to allocate memory for the log stream");
    return stream_->Create(errorOut, fileName, mode);
}

ErrorRecord* PFileConsole::close(ErrorRecord*&) {
    if (!stream_)
        return nullptr;
    ErrorRecord* dropped = nullptr;
    stream_->Close(dropped);
    KUtils::releaseError(dropped);
    delete stream_;
    stream_ = nullptr;
    return nullptr;
}

void PFileConsole::write(const char* bytes, size_t length) {
    if (length == 0)
        return;
    if (!isOpen()) {
        ++failedWrites_;
        return;
    }
    ErrorRecord* dropped = nullptr;
    // The stream moves at most 4 GiB - 1 in one call; log lines are far shorter, longer ones go in pieces.
    while (length > 0) {
        const uint32_t piece = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
        uint32_t written = 0;
        stream_->Write(dropped, bytes, piece, written);
        KUtils::releaseError(dropped);
        if (written == 0) {
            ++failedWrites_;
            break;
        }
        bytes += written;
        length -= written;
    }
    if (flushFlag && stream_->Flush(dropped)) {
        ++failedWrites_;
        KUtils::releaseError(dropped);
    }
}

bool PFileConsole::isOpen() const {
    return stream_ && stream_->GetOpenCount() > 0;
}
