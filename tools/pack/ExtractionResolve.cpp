/*
 * Matches the aliases asked for to the records that a walk collected, and puts the written files
 * in place under those names. resolveAliases finds one record per alias through lookUp and lists
 * in `unwritten` those that no pass chose to write; takeWritten then moves a later pass's results
 * into these same records. commitFiles waits for each record in turn, so the unwritten ones must
 * have been filled in before it runs. ResolvedFile points into the blobs' deques: both blobs must
 * outlive the ResolvedFiles.
 */
#include "tools/pack/ExtractionResolve.h"

#include "tools/pack/ExtractionWalkSupport.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackCommand.h"
#include "tools/pack/ShownText.h"

#include "platform/Files.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace Pack {

namespace {

// The last record of each alias of a blob.
using LastRecords = std::unordered_map<std::string, std::size_t>;

LastRecords lastRecords(const WalkedBlob& blob) {
    LastRecords last;
    // Later records overwrite earlier ones: the aliases a, b, a leave a at 2 and b at 1.
    for (std::size_t i = 0; i < blob.records.size(); ++i)
        last[std::string(blob.records[i].record.alias())] = i;
    return last;
}

struct Lookup {
    enum class Outcome { Found, NotFound, Endless } outcome = Outcome::NotFound;
    std::size_t index = 0;
    std::string missingTarget;   // the alias a duplicate named that the blob does not hold
};

// Follows duplicates by name, not by index: each hop goes to the last record of the name that the
// duplicate gives. With a naming b and b naming a, the two records allow three looks (hops 0, 1
// and 2), after which the chain is Endless.
Lookup lookUp(const WalkedBlob& blob, const LastRecords& last, const std::string& alias) {
    Lookup lookup;
    std::string wanted = alias;
    // A chain that takes more hops than there are records visits some record twice: it never ends.
    for (std::size_t hops = 0; hops <= blob.records.size(); ++hops) {
        const auto found = last.find(wanted);
        if (found == last.end()) {
            // At hop 0 the missing name is the alias asked for, so missingTarget stays empty;
            // notFoundText tells the two cases apart by that.
            if (hops > 0)
                lookup.missingTarget = wanted;
            return lookup;
        }
        const PackageFormat::PackageFileRecord& record = blob.records[found->second].record;
        if (!record.isDuplicate()) {
            lookup.outcome = Lookup::Outcome::Found;
            lookup.index = found->second;
            return lookup;
        }
        wanted = std::string(record.sourceName());
    }
    lookup.outcome = Lookup::Outcome::Endless;
    return lookup;
}

// Called when both blobs answered NotFound. A broken duplicate explains more than an unknown
// alias, and the header blob's is named before the data blob's.
std::string notFoundText(const std::string& alias, const Lookup& header, const Lookup& data) {
    const std::string& target = header.missingTarget.empty() ? data.missingTarget : header.missingTarget;
    if (!target.empty())
        return "it is a duplicate of " + quoted(target) + ", which its blob does not hold";
    return chainText("DecompressManager::extractFile", -7,
                     "Could not find requested alias in compressed binary (" + alias + ")!");
}

} // namespace

std::vector<std::string> everyAlias(const WalkedBlob& header, const WalkedBlob& data) {
    std::vector<std::string> aliases;
    // The set only filters, the vector keeps the order. A repeated alias stands where its first
    // record is, although lookUp resolves it to its last.
    std::set<std::string> seen;
    for (const WalkedBlob* blob : {&header, &data}) {
        for (const WalkedRecord& walked : blob->records) {
            std::string alias(walked.record.alias());
            if (seen.insert(alias).second)
                aliases.push_back(std::move(alias));
        }
    }
    return aliases;
}

// Reads only the records and `chosen`, which the walking thread sets, and none of the fields that
// the writing tasks fill; so it needs no waitFinished. It appends to `resolved`, which is left
// partly filled on an error.
int resolveAliases(const std::vector<std::string>& aliases, const WalkedBlob& header, const WalkedBlob& data,
                   ResolvedFiles& resolved, std::string& error) {
    const LastRecords lastOfHeader = lastRecords(header);
    const LastRecords lastOfData = lastRecords(data);
    for (const std::string& alias : aliases) {
        // NotFound also covers a header duplicate whose target is missing, so such an alias is
        // tried in the data blob too. An endless chain in the header blob is an error at once.
        const Lookup inHeader = lookUp(header, lastOfHeader, alias);
        // As the installer does: the data blob only when the header blob does not know the alias.
        const bool fromHeader = inHeader.outcome != Lookup::Outcome::NotFound;
        const Lookup found = fromHeader ? inHeader : lookUp(data, lastOfData, alias);
        if (found.outcome == Lookup::Outcome::Endless) {
            error = "cannot extract " + quoted(alias) + ": " +
                    chainText("DecompressManager::extractFile", -8,
                              "The duplicates of alias " + alias + " lead back to themselves!");
            return kExitPackage;
        }
        if (found.outcome == Lookup::Outcome::NotFound) {
            error = "cannot extract " + quoted(alias) + ": " + notFoundText(alias, inHeader, found);
            return kExitPackage;
        }
        const WalkedRecord& walked = (fromHeader ? header : data).records[found.index];
        // Several aliases may lead to one record; the set holds its place once, so a later pass
        // has one file to write for them.
        if (!walked.chosen)
            resolved.unwritten.insert(RecordPlace{fromHeader ? BlobKind::Header : BlobKind::Data, found.index});
        resolved.files.push_back(ResolvedFile{alias, &walked});
    }
    return kExitSuccess;
}

// Pairs the records by index, so both blobs must come from walks over the same blob of the
// package.
void takeWritten(WalkedBlob& later, WalkedBlob& first) {
    for (std::size_t i = 0; i < later.records.size() && i < first.records.size(); ++i) {
        WalkedRecord& written = later.records[i];
        if (!written.chosen)
            continue;
        // Until then a task may still be filling the strings moved below.
        written.waitFinished();
        WalkedRecord& record = first.records[i];
        record.chosen = true;
        record.partial = std::move(written.partial);
        record.damage = std::move(written.damage);
        record.outputFailure = std::move(written.outputFailure);
        // Comes last: whoever waits on this record reads the fields above as soon as it is
        // finished.
        record.finish();
    }
}

int commitFiles(const ResolvedFiles& resolved, ExtractedFiles& files, std::string& report, std::string& error) {
    // On this one thread, each file as soon as it is written: renames within one folder wait for each other
    // in the file system anyway. Targets that exist already are replaced only once all others are in
    // place, so that a failure can take back what this run made and leave the folder as it was.
    std::map<const WalkedRecord*, std::size_t> usesLeft;
    // Counts the aliases that share a record, so that the last of them can take the temporary file
    // itself.
    for (const ResolvedFile& file : resolved.files)
        ++usesLeft[file.record];
    std::map<const WalkedRecord*, std::string> location;   // where a record's file is now
    std::vector<std::string> made;
    std::vector<std::size_t> existing;
    // Deletes only what this run created. Targets that existed before are never in `made`, so they
    // survive a failure. Hands the exit code through for the return statement.
    const auto takeBack = [&](int code) {
        for (const std::string& target : made)
            Platform::deleteFile(target);
        return code;
    };
    for (std::size_t i = 0; i < resolved.files.size(); ++i) {
        const ResolvedFile& file = resolved.files[i];
        // The damage, the output failure and the path may be read only after this wait.
        file.record->waitFinished();
        if (!file.record->damage.empty()) {
            error = "cannot extract " + quoted(file.alias) + ": " + file.record->damage;
            return takeBack(kExitPackage);
        }
        if (!file.record->outputFailure.empty()) {
            error = file.record->outputFailure;
            return takeBack(kExitOutput);
        }
        // emplace stores the temporary path at a record's first alias only; later aliases get the
        // place the file has moved to since.
        const std::string source = location.emplace(file.record, file.record->partial).first->second;
        const std::string target = joinPath(files.folder(), file.alias);
        // With a and b sharing a temporary file, the count goes from 2 to 1 at a, which keeps the
        // source, and to 0 at b, which may take it.
        const bool usedAgain = --usesLeft[file.record] > 0;
        // A file written under its own alias stays there; another alias of it gets a copy.
        const bool keep = file.record->underAlias() ? source != target : usedAgain;
        switch (files.commitNew(source, target, keep, error)) {
        case ExtractedFiles::Commit::Done:
            made.push_back(target);
            if (!keep)
                location[file.record] = target;
            break;
        case ExtractedFiles::Commit::TargetExists:
            existing.push_back(i);
            break;
        case ExtractedFiles::Commit::Failed:
            return takeBack(kExitOutput);
        }
    }
    for (std::size_t k = 0; k < existing.size(); ++k) {
        const ResolvedFile& file = resolved.files[existing[k]];
        const std::string& source = location[file.record];
        const bool usedLater = std::any_of(existing.begin() + std::ptrdiff_t(k) + 1, existing.end(),
                                           [&](std::size_t j) { return resolved.files[j].record == file.record; });
        // The source must stay when a later alias needs it or when it already is some alias's
        // final file. If a exists and b is new, b took the temporary file in the first loop, so a
        // is now filled from b's path and b must not lose it.
        const bool keep = usedLater || source != file.record->partial || file.record->underAlias();
        if (!files.commit(source, joinPath(files.folder(), file.alias), keep, error))
            return kExitOutput;
    }
    // Reported only once every file is in place, so a failed run adds no lines.
    for (const ResolvedFile& file : resolved.files)
        report += shown(file.alias) + " " + std::to_string(file.record->record.uncompressedSize()) + " bytes -> " +
                  shown(joinPath(files.folder(), file.alias)) + "\n";
    return kExitSuccess;
}

} // namespace Pack
