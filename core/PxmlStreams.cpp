// PXML over byte streams and files: reading a whole stream or file into the parser, writing a document
// to a stream.
#include "core/Pxml.h"

#include <cstdint>

#include "core/Memory.h"
#include "core/PFileStream.h"
#include "core/PStream.h"
#include "core/PxmlOutputs.h"

namespace {

constexpr const char* kParseFile = "PXML::ParseFileStrict";
constexpr const char* kParseStream = "PXML::ParseAndInsertStreamStrict";
constexpr const char* kWriteStream = "PXML::writeToStream";

// For paths whose outcome is already settled: an error from closing is dropped so that it cannot
// replace the result being returned.
void closeQuietly(PStream& stream) {
    KUtils::ErrorRecord* ignored = nullptr;
    stream.Close(ignored);
    KUtils::releaseError(ignored);
}

} // namespace

KUtils::ErrorRecord* PXML::ParseFileStrict(KUtils::ErrorRecord*& error, const char* fileName, uint32_t flags) {
    KUtils::releaseError(error);
    if (!fileName || !*fileName)
        return KUtils::makeError(error, kParseFile, -1, "Empty file name");
    PFileStream file;
    KUtils::ErrorRecord* inner = nullptr;
    if (file.OpenWithAccess(inner, fileName, PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting))
        return KUtils::wrapError(error, inner, kParseFile, -1, "Could not open file %s for parsing.", fileName);
    // The file is already open here, so the stream parser skips its own opening step, but it still
    // closes the file when done.
    if (ParseStreamStrict(inner, file, flags)) {
        // Read before the wrap, so that the outer record carries the same code as the parse
        // failure, for instance 3 for a short read.
        const int32_t code = KUtils::getErrorCode(inner);
        return KUtils::wrapError(error, inner, kParseFile, code, "Failed parsing XML file: %s", fileName);
    }
    return error;
}

KUtils::ErrorRecord* PXML::ParseStreamStrict(KUtils::ErrorRecord*& error, PStream& stream, uint32_t flags) {
    return ParseAndInsertStreamStrict(error, stream, -1, flags);
}

// Reads the whole stream into one buffer and hands it to parseTextStrict. Once the stream is open,
// every way out closes it, even when the caller had opened it beforehand.
KUtils::ErrorRecord* PXML::ParseAndInsertStreamStrict(KUtils::ErrorRecord*& error, PStream& stream,
                                                      int32_t parentTag, uint32_t flags) {
    KUtils::releaseError(error);
    // Checked before the stream is touched, so a bad parent neither opens nor closes it. A parent
    // of -1 puts the elements at the top level.
    if (parentTag < -1 || parentTag >= tags.count)
        return KUtils::makeError(error, nullptr, 4, "Trying to insert XML with non-existent parent tag");
    KUtils::ErrorRecord* inner = nullptr;
    if (stream.GetOpenCount() == 0 && stream.Open(inner))
        return KUtils::wrapError(error, inner, kParseStream, -1, "The provided stream could not be opened");

    // The text is read in one go with a 32-bit count: a size the stream cannot report, or one that does
    // not fit that count with the terminator, is refused rather than cut.
    const int64_t size = stream.GetSize();
    if (size < 0 || size > int64_t{UINT32_MAX} - 2) {
        closeQuietly(stream);
        return KUtils::makeError(error, kParseStream, -1, "Invalid stream size (%lld)", static_cast<long long>(size));
    }
    // The two extra bytes leave room for the terminator and give an empty stream a real buffer
    // too. The largest size let through, 4294967293, makes 4294967295 bytes, which still fits in
    // 32 bits.
    char* buffer = static_cast<char*>(KUtils::memAlloc(static_cast<size_t>(size) + 2));
    if (!buffer) {
        closeQuietly(stream);
        return KUtils::makeError(error, kParseStream, -1, "Failed to allocate memory for the XML text (%lld bytes)",
                                 static_cast<long long>(size));
    }
    uint32_t got = 0;
    if (stream.Read(inner, buffer, static_cast<uint32_t>(size), got)) {
        KUtils::memFree(buffer);
        closeQuietly(stream);
        // The text is fetched before inner is wrapped and released only after the message that
        // quotes it has been built.
        PString* text = KUtils::getErrorText(inner);
        KUtils::wrapError(error, inner, kParseStream, -1, "Error occurred while reading the input stream: %s",
                          PString::text(text) ? PString::text(text) : "");
        PString::release(text);
        return error;
    }
    if (got < size) {
        KUtils::memFree(buffer);
        closeQuietly(stream);
        return KUtils::makeError(error, nullptr, 3, "Read data does not match file size (read: %d, file size: %d)",
                                 static_cast<int>(got), static_cast<int>(size));
    }
    // The parser measures the text with strlen, so this byte is what stops it; a zero byte inside
    // the data ends the text there.
    buffer[got] = '\0';
    // The outcome is left in error, which is returned below. The buffer can go right after, since
    // names and texts were copied into memory of their own.
    parseTextStrict(error, buffer, parentTag, flags);
    KUtils::memFree(buffer);
    closeQuietly(stream);
    return error;
}

// Returns 0 on success, -1 when the stream could not be opened and 1 when writing, flushing or
// closing failed. Only a stream opened here is closed again.
int32_t PXML::writeToStream(KUtils::ErrorRecord*& error, PStream& stream) const {
    KUtils::releaseError(error);
    bool openedHere = false;
    if (stream.GetOpenCount() == 0) {
        KUtils::ErrorRecord* inner = nullptr;
        if (stream.Open(inner)) {
            KUtils::wrapError(error, inner, kWriteStream, -1, "The provided stream could not be opened");
            return -1;
        }
        openedHere = true;
    }
    PXMLStreamOutput output(stream);
    int32_t status = writeTopLevel(output);
    // Of a 10000-byte document, writing sends the first 8192 bytes by itself; the remaining 1808
    // leave only with this flush, so its result counts as much as that of the writing.
    if (!output.flush())
        status = 1;
    if (status != 0) {
        // Null when the failure did not come from the stream, such as a lack of memory while
        // encoding; the message then stands without a cause.
        KUtils::ErrorRecord* inner = output.takeError();
        if (inner)
            KUtils::wrapError(error, inner, kWriteStream, 1, "Failed writing the XML document");
        else
            KUtils::makeError(error, kWriteStream, 1, "Failed writing the XML document");
    }
    if (openedHere) {
        KUtils::ErrorRecord* inner = nullptr;
        // Close stands first in the condition so that it runs even after a failed write. Its error
        // is reported only if all went well until then; otherwise the earlier one is kept.
        if (stream.Close(inner) && status == 0) {
            KUtils::wrapError(error, inner, kWriteStream, 1, "Failed writing the XML document");
            status = 1;
        }
        KUtils::releaseError(inner);
    }
    return status;
}
