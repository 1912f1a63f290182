// The second half of `installer-pack extract`: once the package was read, each alias asked for is looked up
// as the installer looks it up (the header blob first, the last record of an alias, a duplicate followed to
// the record whose data it shares), and the temporary files are committed under the aliases in the order
// asked, each reported. Used by PackageExtraction.cpp.
#pragma once

#include "tools/pack/ExtractedFiles.h"
#include "tools/pack/ExtractionWalk.h"

#include <set>
#include <string>
#include <vector>

namespace Pack {

struct RecordPlace {
    BlobKind blob = BlobKind::Data;
    std::size_t index = 0;
    auto operator<=>(const RecordPlace&) const = default;
};

struct ResolvedFile {
    std::string alias;
    const WalkedRecord* record = nullptr;
};

struct ResolvedFiles {
    std::vector<ResolvedFile> files;      // in the order asked
    std::set<RecordPlace> unwritten;      // records the aliases need whose files were not written
};

// Every alias of the package once, in record order, those of the header blob first.
std::vector<std::string> everyAlias(const WalkedBlob& header, const WalkedBlob& data);

// The record of each alias, from the records alone (their files may still be being written); a missing
// alias or a broken chain of duplicates is an error with its exit code.
int resolveAliases(const std::vector<std::string>& aliases, const WalkedBlob& header, const WalkedBlob& data,
                   ResolvedFiles& resolved, std::string& error);

// The files a later pass wrote, into the records of the first, once written.
void takeWritten(WalkedBlob& later, WalkedBlob& first);

// Each file under its alias in the folder, as soon as it is written, one report line each; a file that
// could not be inflated or written is an error with its exit code, and what was committed is taken back.
int commitFiles(const ResolvedFiles& resolved, ExtractedFiles& files, std::string& report, std::string& error);

} // namespace Pack
