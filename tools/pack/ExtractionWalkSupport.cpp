/*
 * Holds what both kinds of walk need to judge a record and to word a failure. The functions that
 * fill a WalkFailure return false, so a walk can fail and leave in one return statement.
 * admitRecord runs on the walking thread for each record met, and what it sets there is in place
 * before a task for that record is queued.
 */
#include "tools/pack/ExtractionWalkSupport.h"

#include "package/DecompressHelpers.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/FolderPackage.h"

namespace Pack {

// The message goes in as an argument, not as the format, because it may hold an alias with a
// percent sign.
std::string chainText(const char* source, int32_t code, const std::string& message) {
    KUtils::ErrorRecord* chain = nullptr;
    KUtils::makeError(chain, source, code, "%s", message.c_str());
    return takeErrorText(chain);
}

// Builds two links: zlib's own result code is the cause, wrapped in the extraction's error.
std::string zlibFailureText(int result) {
    KUtils::ErrorRecord* cause = nullptr;
    KUtils::makeError(cause, "DecompressHelpers::zlibDecompress", result, "Encountered error in zlib decompression!");
    KUtils::ErrorRecord* chain = nullptr;
    KUtils::wrapError(chain, cause, "DecompressManager::extractFile", -1, "ZLib decompression error.");
    return takeErrorText(chain);
}

bool packageFailure(KUtils::ErrorRecord*& chain, WalkFailure& failure) {
    failure = {WalkFailure::Kind::Package, takeErrorText(chain)};
    return false;
}

bool readFailure(const SequentialReader& reader, WalkFailure& failure) {
    failure = {WalkFailure::Kind::Package,
               "the file cannot be read at offset " + std::to_string(reader.position()) + " (it ends at " +
                   std::to_string(reader.size()) + ")"};
    return false;
}

bool allocationFailure(const char* what, int64_t size, WalkFailure& failure) {
    failure = {WalkFailure::Kind::Package,
               std::string("Failed to allocate memory for ") + what + " (size: " + std::to_string(size) + ")"};
    return false;
}

// Compares what is left instead of adding to the position, which rules out an overflow. A
// remainder of exactly one record fits, and the end record needs a full one too.
bool recordFits(int64_t size, int64_t position, WalkFailure& failure) {
    if (size - position >= int64_t(PackageFormat::fileRecordSize))
        return true;
    KUtils::ErrorRecord* chain = nullptr;
    KUtils::makeError(chain, "DecompressHelpers::readCompressHeaders", -4, "Buffer overflow (size: %lld, offset: %lld)!",
                      static_cast<long long>(size), static_cast<long long>(position));
    return packageFailure(chain, failure);
}

bool admitRecord(BlobWalk& walk, BlobKind kind, const PackageFormat::PackageFileRecord& record, int64_t position,
                 int64_t size, int32_t storedRaw, WalkedBlob& blob, WalkedRecord*& admitted, WalkFailure& failure) {
    // Stays null on each early return, so a caller must test both the result and this pointer.
    admitted = nullptr;
    if (record.tag() == PackageFormat::endRecordTag)
        return true;
    KUtils::ErrorRecord* chain = nullptr;
    if (record.tag() != PackageFormat::fileRecordTag)
        KUtils::makeError(chain, "DecompressHelpers::readCompressHeaders", -2,
                          "Encountered invalid compressed file version!");
    else
        DecompressHelpers::checkRecordSizes(chain, record, position, size, storedRaw);
    if (chain)
        return packageFailure(chain, failure);
    const std::size_t index = blob.records.size();
    // Added before the chooser is asked, so a refused record remains in the blob. Growing a deque
    // at its end leaves references to its elements valid, which the queued tasks rely on.
    WalkedRecord& walked = blob.records.emplace_back();
    walked.record = record;
    std::string refusal;
    const bool chosen = walk.chooser.choose(kind, index, record, refusal);
    if (!refusal.empty()) {
        failure = {WalkFailure::Kind::Refusal, refusal};
        return false;
    }
    // The chooser is asked about duplicates as well, but a yes has no effect on them: their data
    // belongs to another record.
    walked.chosen = chosen && !record.isDuplicate();
    if (walked.chosen && walk.chooser.writesUnderAlias())
        walked.aliasTarget = joinPath(walk.files.folder(), std::string(record.alias()));
    admitted = &walked;
    return true;
}

void writeStoredNothing(BlobWalk& walk, WalkedRecord& walked) {
    if (walked.record.uncompressedSize() != 0) {
        walked.damage = chainText("DecompressManager::extractFile", 2,
                                  "Decompressed file is empty. (size: " + std::to_string(walked.record.storedSize()) + ")");
        // No task will be queued for this record, so it must be finished here, or a waiter would
        // never return.
        walked.finish();
        return;
    }
    ExtractedFiles& files = walk.files;
    walk.queue.submit(
        [&files, &walked] {
            // An empty file is still checked: if its record carries a digest, it must be the MD5
            // of no bytes.
            walked.damage = checkFileBytes(walked.record, {}, 0);
            if (walked.damage.empty() && !files.write({}, walked.partial, walked.outputFailure, walked.aliasTarget))
                walked.partial.clear();
            walked.finish();
        },
        0);
}

} // namespace Pack
