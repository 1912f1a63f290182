#include "tools/pack/ExtractionResolve.h"

#include "tools/pack/ExtractionWalkSupport.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackCommand.h"
#include "tools/pack/ShownText.h"

#include <map>
#include <unordered_map>

namespace Pack {

namespace {

// The last record of each alias of a blob.
using LastRecords = std::unordered_map<std::string, std::size_t>;

LastRecords lastRecords(const WalkedBlob& blob) {
    LastRecords last;
    for (std::size_t i = 0; i < blob.records.size(); ++i)
        last[std::string(blob.records[i].record.alias())] = i;
    return last;
}

struct Lookup {
    enum class Outcome { Found, NotFound, Endless } outcome = Outcome::NotFound;
    std::size_t index = 0;
    std::string missingTarget;   // the alias a duplicate named that the blob does not hold
};

Lookup lookUp(const WalkedBlob& blob, const LastRecords& last, const std::string& alias) {
    Lookup lookup;
    std::string wanted = alias;
    // A chain that takes more hops than there are records visits some record twice: it never ends.
    for (std::size_t hops = 0; hops <= blob.records.size(); ++hops) {
        const auto found = last.find(wanted);
        if (found == last.end()) {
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

int resolveAliases(const std::vector<std::string>& aliases, const WalkedBlob& header, const WalkedBlob& data,
                   ResolvedFiles& resolved, std::string& error) {
    const LastRecords lastOfHeader = lastRecords(header);
    const LastRecords lastOfData = lastRecords(data);
    for (const std::string& alias : aliases) {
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
        if (!walked.damage.empty()) {
            error = "cannot extract " + quoted(alias) + ": " + walked.damage;
            return kExitPackage;
        }
        if (!walked.outputFailure.empty()) {
            error = walked.outputFailure;
            return kExitOutput;
        }
        if (walked.partial.empty() && !walked.chosen)
            resolved.unwritten.insert(RecordPlace{fromHeader ? BlobKind::Header : BlobKind::Data, found.index});
        resolved.files.push_back(ResolvedFile{alias, &walked});
    }
    return kExitSuccess;
}

void takeWritten(WalkedBlob& later, WalkedBlob& first) {
    for (std::size_t i = 0; i < later.records.size() && i < first.records.size(); ++i) {
        WalkedRecord& written = later.records[i];
        if (!written.chosen)
            continue;
        WalkedRecord& record = first.records[i];
        record.chosen = true;
        record.partial = std::move(written.partial);
        record.damage = std::move(written.damage);
        record.outputFailure = std::move(written.outputFailure);
    }
}

int commitFiles(const ResolvedFiles& resolved, ExtractedFiles& files, std::string& report, std::string& error) {
    // On this one thread: renames within one folder wait for each other in the file system anyway, and
    // threads contending for the folder only add to it.
    // A record that several aliases yield is copied for all but the last of them.
    std::map<const WalkedRecord*, std::size_t> usesLeft;
    for (const ResolvedFile& file : resolved.files)
        ++usesLeft[file.record];
    for (const ResolvedFile& file : resolved.files) {
        const std::string target = joinPath(files.folder(), file.alias);
        const bool keep = --usesLeft[file.record] > 0;
        if (!files.commit(file.record->partial, target, keep, error))
            return kExitOutput;
        report += shown(file.alias) + " " + std::to_string(file.record->record.uncompressedSize()) + " bytes -> " +
                  shown(target) + "\n";
    }
    return kExitSuccess;
}

} // namespace Pack
