#include "core/PFileStream.h"

#include <cstring>

#include "core/Memory.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

using KUtils::ErrorRecord;

namespace {

// A chain for a failed system call: the Windows code and its text.
ErrorRecord* systemError(ErrorRecord*& error, const char* source, uint32_t code) {
    PString* text = KUtils::getWin32ErrorText(code);
    KUtils::makeError(error, source, static_cast<int32_t>(code), "%s", text ? PString::text(text) : "");
    PString::release(text);
    return error;
}

Platform::FileAccess accessFrom(uint32_t access) {
    const bool all = (access & PFileStream::kGenericAll) != 0;
    const bool reads = all || (access & PFileStream::kGenericRead) != 0;
    const bool writes = all || (access & PFileStream::kGenericWrite) != 0;
    if (writes)
        return reads ? Platform::FileAccess::ReadWrite : Platform::FileAccess::Write;
    return Platform::FileAccess::Read;
}

void applyFlags(Platform::FileOpenOptions& options, uint32_t mode) {
    options.sequentialScan = (mode & PFileStream::kSequentialScan) != 0;
    options.writeThrough = (mode & PFileStream::kWriteThrough) != 0;
}

Platform::FileDisposition dispositionFrom(uint32_t mode) {
    if (mode & PFileStream::kCreateNew)
        return Platform::FileDisposition::CreateNew;
    switch (mode & 3) {
    case PFileStream::kOpenAlways:
        return Platform::FileDisposition::OpenAlways;
    case PFileStream::kCreateAlways:
        return Platform::FileDisposition::CreateAlways;
    default:
        return Platform::FileDisposition::OpenExisting;
    }
}

char* copyName(const char* name) {
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(KUtils::memAlloc(length + 1));
    if (copy)
        std::memcpy(copy, name, length + 1);
    return copy;
}

} // namespace

PFileStream::~PFileStream() {
    ErrorRecord* ignored = nullptr;
    if (file_.isOpen())
        Close(ignored);
    KUtils::releaseError(ignored);
    KUtils::memFree(fileName_);
}

ErrorRecord* PFileStream::openWith(ErrorRecord*& error, const char* source,
                                   const Platform::FileOpenOptions& options) {
    // Opening again closes the file held before, so the count stays that of one file.
    const bool wasOpen = file_.isOpen();
    if (uint32_t code = file_.open(fileName_, options); code != Platform::kErrorSuccess) {
        if (wasOpen)
            --openCount_;
        return systemError(error, source, code);
    }
    if (!wasOpen)
        ++openCount_;
    return nullptr;
}

ErrorRecord* PFileStream::Open(ErrorRecord*& error) {
    if (!fileName_ || !*fileName_)
        return KUtils::makeError(error, "PFileStream::Open", -1, "Empty file name");
    Platform::FileOpenOptions options;
    options.access = accessFrom(access_);
    options.disposition = dispositionFrom(mode_);
    applyFlags(options, mode_);
    return openWith(error, "PFileStream::Open", options);
}

ErrorRecord* PFileStream::Create(ErrorRecord*& error, const char* fileName, uint32_t mode) {
    if (fileName) {
        char* copy = copyName(fileName);
        if (!copy)
            return KUtils::makeError(error, "PFileStream::Create", -1,
                                     "Failed to allocate memory for the file name");
        KUtils::memFree(fileName_);
        fileName_ = copy;
    }
    if (!fileName_ || !*fileName_)
        return KUtils::makeError(error, "PFileStream::Create", -1, "Empty file name");
    Platform::FileOpenOptions options;
    options.access = Platform::FileAccess::ReadWrite;
    if (mode & kCreateNew) {
        options.disposition = Platform::FileDisposition::CreateNew;
    } else if ((mode & 3) == kCreateAppend) {
        options.disposition = Platform::FileDisposition::OpenAlways;
        options.moveToEnd = true;
    } else {
        options.disposition = Platform::FileDisposition::CreateAlways;
    }
    applyFlags(options, mode);
    return openWith(error, "PFileStream::Create", options);
}

ErrorRecord* PFileStream::OpenWithAccess(ErrorRecord*& error, const char* fileName, uint32_t access,
                                         uint32_t share, uint32_t mode) {
    if (SetFile(error, fileName, access, share, mode))
        return error;
    return Open(error);
}

ErrorRecord* PFileStream::SetFile(ErrorRecord*& error, const char* fileName, uint32_t access, uint32_t share,
                                  uint32_t mode) {
    char* copy = copyName(fileName);
    if (fileName && !copy)
        return KUtils::makeError(error, "PFileStream::SetFile", -1,
                                 "Failed to allocate memory for the file name");
    KUtils::memFree(fileName_);
    fileName_ = copy;
    access_ = access;
    share_ = share;
    mode_ = mode;
    return nullptr;
}

ErrorRecord* PFileStream::Close(ErrorRecord*& error) {
    if (!file_.isOpen())
        return nullptr;
    if (uint32_t code = file_.close(); code != Platform::kErrorSuccess)
        return systemError(error, "PFileStream::Close", code);
    --openCount_;
    return nullptr;
}

ErrorRecord* PFileStream::Flush(ErrorRecord*& error) {
    if (uint32_t code = file_.flush(); code != Platform::kErrorSuccess)
        return systemError(error, "PFileStream::Flush", code);
    return nullptr;
}

ErrorRecord* PFileStream::Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) {
    written = 0;
    if (uint32_t code = file_.write(data, count, written); code != Platform::kErrorSuccess)
        return systemError(error, "PFileStream::Write", code);
    return nullptr;
}

ErrorRecord* PFileStream::Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (uint32_t code = file_.read(buffer, count, got); code != Platform::kErrorSuccess)
        return systemError(error, "PFileStream::Read", code);
    return nullptr;
}

ErrorRecord* PFileStream::seekFrom(ErrorRecord*& error, const char* source, int64_t distance,
                                   Platform::SeekOrigin origin) {
    if (uint32_t code = file_.seek(distance, origin); code != Platform::kErrorSuccess)
        return systemError(error, source, code);
    return nullptr;
}

ErrorRecord* PFileStream::Seek(ErrorRecord*& error, int64_t position) {
    return seekFrom(error, "PFileStream::Seek", position, Platform::SeekOrigin::Begin);
}

ErrorRecord* PFileStream::SeekOff(ErrorRecord*& error, int64_t distance) {
    return seekFrom(error, "PFileStream::SeekOff", distance, Platform::SeekOrigin::Current);
}

ErrorRecord* PFileStream::SeekEnd(ErrorRecord*& error, int64_t distance) {
    return seekFrom(error, "PFileStream::SeekEnd", distance, Platform::SeekOrigin::End);
}

int64_t PFileStream::GetSize() {
    int64_t size = 0;
    return file_.getSize(size) == Platform::kErrorSuccess ? size : -1;
}

ErrorRecord* PFileStream::Truncate(ErrorRecord*& error) {
    if (uint32_t code = file_.truncate(); code != Platform::kErrorSuccess)
        return systemError(error, "PFileStream::Truncate", code);
    return nullptr;
}

int64_t PFileStream::GetPosition() {
    int64_t position = 0;
    return file_.getPosition(position) == Platform::kErrorSuccess ? position : -1;
}

bool PFileStream::IsEOF() {
    return GetPosition() >= GetSize();
}

int64_t PFileStream::GetSizeByName(const char* fileName) {
    if (!fileName || !*fileName)
        return -1;
    Platform::FileInfo info;
    if (Platform::getFileInfo(fileName, info) != Platform::kErrorSuccess)
        return -1;
    return static_cast<int64_t>(info.size);
}
