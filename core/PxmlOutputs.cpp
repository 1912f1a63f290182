/*
 * Passes a document's bytes straight to a C file or, through put and flush, block by block to a
 * stream. The destructor does not flush, so the caller must do so after its last write to send the
 * final partial block.
 */
#include "core/PxmlOutputs.h"

#include <cstdint>
#include <utility>

#include "core/PStream.h"

bool PXMLCFileOutput::write(const char* data, size_t length) {
    return length == 0 || std::fwrite(data, 1, length, file_) == length;
}

PXMLStreamOutput::~PXMLStreamOutput() { KUtils::releaseError(error_); }

bool PXMLStreamOutput::put(char c) {
    if (used_ == kBlockSize && !flush())
        return false;
    block_[used_++] = c;
    return true;
}

bool PXMLStreamOutput::write(const char* data, size_t length) {
    if (failed_)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n' && !put('\r'))
            return false;
        if (!put(data[i]))
            return false;
    }
    return true;
}

bool PXMLStreamOutput::flush() {
    if (failed_)
        return false;
    if (used_ > 0 && stream_.WriteBuffer(error_, block_, static_cast<uint32_t>(used_)))
        failed_ = true;
    // Emptied even after a failure, so the index used in put stays inside the block.
    used_ = 0;
    return !failed_;
}

KUtils::ErrorRecord* PXMLStreamOutput::takeError() { return std::exchange(error_, nullptr); }
