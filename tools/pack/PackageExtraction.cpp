#include "tools/pack/PackageExtraction.h"

#include "package/InstallerChecksum.h"
#include "platform/FileNames.h"
#include "tools/pack/AliasNames.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/ExtractionResolve.h"
#include "tools/pack/ExtractionWalkSupport.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackCommand.h"
#include "tools/pack/PackageLocator.h"
#include "tools/pack/ShownText.h"

#include <map>
#include <set>

namespace Pack {

namespace {

constexpr int64_t kHeaderSize = int64_t(PackageFormat::packageHeaderSize);
// A plain blob's entries in flight: a few files' worth.
constexpr int64_t kPlainBytesInFlight = 64 << 20;
constexpr uint32_t kMostWorkers = 16;

std::string checksumMismatchText(const std::string& file) {
    return file + ": its checksum trailer does not match: the file is damaged or incomplete";
}

std::string refusalText(std::string_view alias, const std::string& reason) {
    return "refusing to extract " + quoted(alias) + ": " + reason;
}

// --all: every file, each alias checked as it is met.
class EveryFile : public RecordChooser {
public:
    bool choose(BlobKind, std::size_t, const PackageFormat::PackageFileRecord& record, std::string& refusal) override {
        const std::string alias(record.alias());
        if (const std::string reason = aliasRefusal(alias); !reason.empty()) {
            refusal = refusalText(alias, reason);
            return false;
        }
        const auto [known, added] = aliasOfKey_.emplace(Platform::fileNameKey(alias), alias);
        if (!added && known->second != alias)
            refusal = refusalText(alias, "it would overwrite " + quoted(known->second) + ", which this run writes");
        return refusal.empty();
    }
    bool writesUnderAlias() const override { return true; }

private:
    std::map<std::u32string, std::string> aliasOfKey_;
};

// Named aliases, and the files their duplicates share as they are met.
class NamedFiles : public RecordChooser {
public:
    explicit NamedFiles(const std::vector<std::string>& aliases) : needed_(aliases.begin(), aliases.end()) {}
    bool choose(BlobKind, std::size_t, const PackageFormat::PackageFileRecord& record, std::string&) override {
        if (!needed_.contains(std::string(record.alias())))
            return false;
        if (record.isDuplicate())
            needed_.insert(std::string(record.sourceName()));
        return true;
    }

private:
    std::set<std::string> needed_;
};

// Records known by their place: those a first pass met before it knew they were needed.
class PlacedFiles : public RecordChooser {
public:
    explicit PlacedFiles(const std::set<RecordPlace>& places) : places_(places) {}
    bool choose(BlobKind blob, std::size_t index, const PackageFormat::PackageFileRecord&, std::string&) override {
        return places_.contains(RecordPlace{blob, index});
    }

private:
    const std::set<RecordPlace>& places_;
};

struct PassResult {
    WalkFailure failure;
    bool damaged = false;   // the checksum trailer does not match
};

class Extraction {
public:
    Extraction(const std::string& file, int64_t offset, const std::string& folder)
        : file_(file), offset_(offset), files_(folder), queue_(WorkQueue::automaticThreads(kMostWorkers), kPlainBytesInFlight) {}

    // One read of the package; with a trailer, its range is hashed on the way and compared at the end.
    PassResult pass(RecordChooser& chooser, const InstallerChecksumTrailer* trailer, WalkedBlob& header,
                    WalkedBlob& data) {
        PassResult result;
        SequentialReader reader;
        if (uint32_t code = reader.open(file_)) {
            result.failure = {WalkFailure::Kind::Package, "cannot open it: " + systemErrorText(code)};
            return result;
        }
        if (trailer)
            reader.hashRange(trailer->rangeStart, trailer->markerPosition);
        BlobWalk walk{reader, queue_, files_, chooser};
        walkBlobs(walk, header, data, result.failure);
        // The files still being written are committed as they come (ExtractionResolve.h).
        MD5::Digest digest{};
        if (trailer && (!reader.finishHash(digest) || digest != trailer->digest))
            result.damaged = true;
        return result;
    }

    ExtractedFiles& files() { return files_; }
    WorkQueue& queue() { return queue_; }

private:
    void walkBlobs(BlobWalk& walk, WalkedBlob& header, WalkedBlob& data, WalkFailure& failure) {
        PackageFormat::PackageHeader package;
        if (!readPackageHeader(walk.reader, package, failure))
            return;
        const int32_t headerBlobSize = package.headerStoredSize();
        if (package.hasSeparateHeaderBlob() && headerBlobSize > 0 &&
            !walk.run(BlobKind::Header, offset_ + kHeaderSize, headerBlobSize, int32_t(package.headerFileCount()), header,
                      failure))
            return;
        if (package.dataStoredSize() <= 0)
            return;
        if (headerBlobSize < 0) {
            failure = {WalkFailure::Kind::Package,
                       chainText("DecompressManager::init", -3,
                                 "Invalid header blob size in the package header: " + std::to_string(headerBlobSize))};
            return;
        }
        const int64_t size = package.hasSeparateHeaderBlob() ? package.dataStoredSize()
                                                             : walk.reader.size() - offset_ - kHeaderSize;
        walk.run(BlobKind::Data, offset_ + kHeaderSize + headerBlobSize, size, int32_t(package.dataFileCount()), data,
                 failure);
    }

    bool readPackageHeader(SequentialReader& reader, PackageFormat::PackageHeader& package, WalkFailure& failure) {
        if (reader.size() - kHeaderSize < offset_) {
            const std::string size = std::to_string(reader.size());
            const std::string text =
                offset_ > reader.size()
                    ? "The supplied file offset " + std::to_string(offset_) + " is bigger than the file size " + size + "!"
                    : "The package at offset " + std::to_string(offset_) + " is cut short: the file of " + size +
                          " bytes holds " + std::to_string(reader.size() - offset_) +
                          " bytes behind the offset, and the package header needs " + std::to_string(kHeaderSize) + "!";
            failure = {WalkFailure::Kind::Package, chainText("DecompressManager::init", -4, text)};
            return false;
        }
        if (!reader.skipTo(offset_) || !reader.read(package.bytes, kHeaderSize))
            return readFailure(reader, failure);
        if (!package.magicMatches()) {
            failure = {WalkFailure::Kind::Package,
                       chainText("DecompressManager::init", -3, "Binary header control values mismatch!")};
            return false;
        }
        return true;
    }

    const std::string file_;
    const int64_t offset_;
    ExtractedFiles files_;
    WorkQueue queue_;
};

int failureCode(WalkFailure::Kind kind) {
    return kind == WalkFailure::Kind::Output ? kExitOutput : kExitPackage;
}

// The aliases asked for, checked before anything is read: each can be a file of the folder, and no two land
// on one file. A repeated alias is asked for once.
int checkNamedAliases(const std::vector<std::string>& aliases, std::vector<std::string>& wanted, std::string& error) {
    std::map<std::u32string, std::string> aliasOfKey;
    for (const std::string& alias : aliases) {
        if (const std::string reason = aliasRefusal(alias); !reason.empty()) {
            error = refusalText(alias, reason);
            return kExitPackage;
        }
        const auto [known, added] = aliasOfKey.emplace(Platform::fileNameKey(alias), alias);
        if (added)
            wanted.push_back(alias);
        else if (known->second != alias) {
            error = refusalText(alias, "it would overwrite " + quoted(known->second) + ", which this run writes");
            return kExitPackage;
        }
    }
    return kExitSuccess;
}

// The trailer to verify from the read, or none: a package alone has none, and a package asked for below the
// range the trailer covers is verified beforehand.
int checksumPlan(const std::string& file, const LocatedPackage& located, int64_t offset,
                 std::optional<InstallerChecksumTrailer>& trailer, std::string& error) {
    if (!located.installer)
        return kExitSuccess;
    InstallerChecksumTrailer found;
    const bool present = findInstallerChecksumTrailer(file.c_str(), uint32_t(located.offset), found);
    if (present && offset >= found.rangeStart) {
        trailer = found;
        return kExitSuccess;
    }
    if (present && verifyInstallerChecksum(file.c_str(), uint32_t(located.offset)))
        return kExitSuccess;
    error = checksumMismatchText(file);
    return kExitChecksum;
}

// The trailer's digest compared with its range, read once from front to back.
bool trailerMatches(const std::string& file, const InstallerChecksumTrailer& trailer) {
    SequentialReader reader;
    if (reader.open(file) != 0)
        return false;
    reader.hashRange(trailer.rangeStart, trailer.markerPosition);
    MD5::Digest digest{};
    return reader.finishHash(digest) && digest == trailer.digest;
}

} // namespace

int extractFromInstaller(const std::string& file, std::optional<int64_t> offset, const std::vector<std::string>& aliases,
                         bool all, const std::string& folder, std::string& report, std::string& error) {
    std::vector<std::string> wanted;
    if (int code = checkNamedAliases(aliases, wanted, error))
        return code;
    LocatedPackage located;
    if (!locatePackage(file.c_str(), located, error)) {
        error = file + ": " + error;
        return located.unreadable ? kExitInput : kExitPackage;
    }
    const int64_t at = offset.value_or(located.offset);
    std::optional<InstallerChecksumTrailer> trailer;
    if (int code = checksumPlan(file, located, at, trailer, error))
        return code;
    // Every file is written under its alias where that name is free, so the package is verified before
    // a file of it appears there, not while it is read.
    if (all && trailer) {
        if (!trailerMatches(file, *trailer)) {
            error = checksumMismatchText(file);
            return kExitChecksum;
        }
        trailer.reset();
    }
    CreatedFolders created;
    if (!created.create(folder, error))
        return kExitOutput;
    // The records outlive the extraction, whose workers write into them until it ends.
    WalkedBlob header;
    WalkedBlob data;
    Extraction extraction(file, at, folder);
    EveryFile every;
    NamedFiles named(wanted);
    RecordChooser& chooser = all ? static_cast<RecordChooser&>(every) : named;
    const PassResult result = extraction.pass(chooser, trailer ? &*trailer : nullptr, header, data);
    if (result.damaged) {
        error = checksumMismatchText(file);
        return kExitChecksum;
    }
    if (result.failure.kind == WalkFailure::Kind::Package) {
        error = file + ": the package at offset " + std::to_string(at) + " cannot be read: " + result.failure.text;
        return kExitPackage;
    }
    if (result.failure.kind != WalkFailure::Kind::None) {
        error = result.failure.text;
        return failureCode(result.failure.kind);
    }
    if (all)
        wanted = everyAlias(header, data);
    ResolvedFiles resolved;
    if (int code = resolveAliases(wanted, header, data, resolved, error))
        return code;
    if (!resolved.unwritten.empty()) {
        // Duplicates met before the files they share were known to be needed: those files are read again.
        PlacedFiles placed(resolved.unwritten);
        WalkedBlob headerAgain;
        WalkedBlob dataAgain;
        const PassResult again = extraction.pass(placed, nullptr, headerAgain, dataAgain);
        if (again.failure.kind != WalkFailure::Kind::None) {
            extraction.queue().waitIdle();   // its tasks write into the records of this pass
            error = again.failure.text;
            return failureCode(again.failure.kind);
        }
        takeWritten(headerAgain, header);
        takeWritten(dataAgain, data);
        resolved = ResolvedFiles{};
        if (int code = resolveAliases(wanted, header, data, resolved, error))
            return code;
    }
    if (int code = commitFiles(resolved, extraction.files(), report, error))
        return code;
    created.keep();
    return kExitSuccess;
}

} // namespace Pack
