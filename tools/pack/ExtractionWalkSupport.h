// The steps that the passes over plain and solid blobs share: the checks of a record, the choice of its
// file, and the texts of their failures (the package reader's own messages where it has one). Used by
// ExtractionWalk.cpp and SolidWalk.cpp only.
#pragma once

#include "core/ErrorChain.h"
#include "tools/pack/ExtractionWalk.h"

#include <string>

namespace Pack {

// The text of a one-record chain, as the package reader prints it.
std::string chainText(const char* source, int32_t code, const std::string& message);
// The text of a failed inflation of a plain entry, as the package reader reports it.
std::string zlibFailureText(int result);

// The chain as the failure of the package; the chain is released.
bool packageFailure(KUtils::ErrorRecord*& chain, WalkFailure& failure);
bool readFailure(const SequentialReader& reader, WalkFailure& failure);
bool allocationFailure(const char* what, int64_t size, WalkFailure& failure);

// A whole record fits in the rest of a sequence of `size` bytes at `position`.
bool recordFits(int64_t size, int64_t position, WalkFailure& failure);
// The record at `position` of a sequence of `size` bytes checked (tag and sizes), added to the blob and
// put to the chooser; `admitted` is null at the end record. False when the record is unfit or refused.
bool admitRecord(BlobWalk& walk, BlobKind kind, const PackageFormat::PackageFileRecord& record, int64_t position,
                 int64_t size, int32_t storedRaw, WalkedBlob& blob, WalkedRecord*& admitted, WalkFailure& failure);
// A chosen record that stores no data: an empty file when its size is 0, else damage.
void writeStoredNothing(BlobWalk& walk, WalkedRecord& walked);

bool walkSolid(BlobWalk& walk, BlobKind kind, int64_t size, WalkedBlob& blob, WalkFailure& failure);

} // namespace Pack
