// Writes the seed corpora of the fuzz targets that read files the project itself writes: packages made by
// the package builder, a backup file, an action log and an INI file made by their writers on a temporary
// machine. Run from a fuzz build: make_fuzz_seeds tests/fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFile.h"
#include "core/IniFile.h"
#include "core/PFileConsole.h"
#include "tests/fuzz/support/FuzzMachine.h"
#include "tools/pack/ChecksumTrailer.h"
#include "tools/pack/PackageBuilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using FuzzSupport::check;

// Creates the target's folder when it is missing, so the corpus folder need not exist beforehand.
// A seed of the same name is truncated first, so a second run replaces it instead of adding to it.
void writeSeed(const fs::path& corpus, const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(corpus / target);
    std::ofstream out(corpus / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A stream that could not be opened stays failed through the write, so this check covers the
    // open as well.
    check(bool(out));
}

Bytes readHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Entries with their own bytes leave duplicateOf at its default. A duplicate passes no data and
// names the alias it repeats, as license.txt does with readme.txt.
Pack::PackEntry entry(const std::string& alias, Bytes data, Pack::BlobKind blob, const std::string& duplicateOf = {}) {
    Pack::PackEntry made;
    made.alias = alias;
    made.data = std::move(data);
    made.blob = blob;
    made.duplicateOf = duplicateOf;
    return made;
}

Bytes package(const Pack::PackManifest& manifest) {
    Bytes bytes;
    std::string error;
    // Printed before the check, because abort gives no reason of its own.
    if (!Pack::buildPackage(manifest, bytes, error))
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
    check(error.empty());
    return bytes;
}

// Every part of a package once: both blobs, a duplicate and an embedded installation.
Pack::PackManifest fullManifest(Pack::BlobCompression compression, uint32_t stripes) {
    using Pack::BlobKind;
    Pack::PackManifest manifest;
    // The space after \x03 is needed: a hex escape takes in every hex digit that follows, so
    // "\x03binary" would swallow the b. readme.txt comes to 303 bytes, nearly all one letter.
    manifest.entries = {entry("install.xml", bytesOf("<TarvoGroupInstallation/>"), BlobKind::Header),
                        entry("readme.txt", bytesOf(std::string(300, 'r') + "end"), BlobKind::Data),
                        entry("license.txt", {}, BlobKind::Data, "readme.txt"),
                        entry("app.bin", bytesOf("\x01\x02\x03 binary"), BlobKind::Data)};
    // The loop holds pointers so that it changes the manifest's own options, not copies of them.
    for (Pack::BlobOptions* blob : {&manifest.headerBlob, &manifest.dataBlob}) {
        blob->compression = compression;
        blob->stripes = stripes;
    }
    // The inner package is built to finished bytes first and embedded as a block. It keeps the
    // default blob options; the compression and stripes passed in reach the outer package alone.
    Pack::PackManifest inner;
    inner.entries = {entry("install.xml", bytesOf("<inner/>"), BlobKind::Header)};
    manifest.installations.push_back({"inner", package(inner)});
    return manifest;
}

// The first three seeds share their contents and differ in compression and stripe count.
void packageSeeds(const fs::path& corpus) {
    writeSeed(corpus, "package_fuzz", "plain", package(fullManifest(Pack::BlobCompression::Plain, 1)));
    writeSeed(corpus, "package_fuzz", "solid", package(fullManifest(Pack::BlobCompression::Solid, 1)));
    writeSeed(corpus, "package_fuzz", "solid-stripes", package(fullManifest(Pack::BlobCompression::Solid, 3)));
    // Without a separate header blob, install.xml can't stay marked as Header, so the loop below
    // moves the entries to Data. The embedded installation is dropped too.
    Pack::PackManifest oneBlob = fullManifest(Pack::BlobCompression::Plain, 1);
    oneBlob.separateHeaderBlob = false;
    oneBlob.installations.clear();
    for (Pack::PackEntry& made : oneBlob.entries)
        made.blob = Pack::BlobKind::Data;
    Bytes withTrailer = package(oneBlob);
    std::string error;
    // The trailer goes onto the finished package bytes, in place, so this has to follow package().
    check(Pack::appendChecksumTrailer(withTrailer, Pack::TrailerKind::V3Sum, 0, error));
    writeSeed(corpus, "package_fuzz", "one-blob-trailer", withTrailer);
}

// The backup gets Windows paths and finds the files through the current machine, while writeFile
// and readHost work on the host folder behind drive C:. The machine must therefore be alive and
// current here.
void backupSeed(const fs::path& corpus, const FuzzSupport::FuzzMachine& machine) {
    const uint8_t text[] = "saved text\r\n";
    // Minus one leaves out the literal's terminating null: 12 bytes are written, not 13.
    machine.writeFile("saved.txt", text, sizeof text - 1);
    // With size 0 the null pointer is not read; the file is created empty, which gives the backup
    // an entry without contents.
    machine.writeFile("empty.txt", nullptr, 0);
    BackupFile backup;
    check(backup.create("C:\\kli1.TMP") == 0);
    for (const char* path : {"C:\\saved.txt", "C:\\empty.txt"}) {
        KUtils::ErrorRecord* error = nullptr;
        // addFile reports success with a null record, whereas create and close report it with 0.
        check(backup.addFile(error, path, BackupFile::kMaxNameLength, 0, false) == nullptr);
    }
    // Closed before the file is read back, so that the seed holds the finished backup.
    check(backup.close() == 0);
    writeSeed(corpus, "backup_file_fuzz", "two-files", readHost(machine.driveC() + "/kli1.TMP"));
}

void actionLogSeed(const fs::path& corpus, const FuzzSupport::FuzzMachine& machine) {
    PFileConsole sink;
    KUtils::ErrorRecord* error = nullptr;
    check(ActionLog::openSink(error, sink, "C:\\install.log", ActionLog::kOpenNew) == nullptr);
    check(ActionLog::writeHeader(error, sink, "C:\\App\\install.xml", "C:\\App\\kli1.TMP") == nullptr);
    // The count of 2 matches the two kVariable records that follow; change them together.
    check(ActionLog::writeRecord(error, sink, ActionLog::kVariableCount, {"2"}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kVariable, {"APPDIR", "C:\\App"}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kVariable, {"EMPTY", ""}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kDirectory, {"C:\\App"}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kFile, {"OVER", "C:\\App\\app.exe"}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kModifyFile, {"C:\\App\\a.txt", "mod.txt"}) == nullptr);
    // The number of fields depends on the record kind: one for a directory, two for a file, four
    // for a registry value.
    check(ActionLog::writeRecord(error, sink, ActionLog::kRegistryValue,
                                 {"HKEY_CURRENT_USER\\Software\\App", "Path", "1", "C:\\App"}) == nullptr);
    check(ActionLog::writeRecord(error, sink, ActionLog::kIni, {"C:\\App\\app.ini", "Paths", "Data", "D"}) ==
          nullptr);
    // The sink is closed before the host file is read, so that buffered records are in it.
    check(sink.close(error) == nullptr);
    writeSeed(corpus, "action_log_fuzz", "records", readHost(machine.driveC() + "/install.log"));
}

void iniSeed(const fs::path& corpus, const FuzzSupport::FuzzMachine& machine) {
    // Starts with a UTF-8 byte order mark, then a comment and a key that stands before the first
    // section.
    const std::string start = "\xEF\xBB\xBF; settings\r\ntop=1\r\n";
    machine.writeFile("app.ini", reinterpret_cast<const uint8_t*>(start.data()), start.size());
    check(KUtils::writeIniValue("C:\\app.ini", "Paths", "Data", "C:\\Data", nullptr) == 1);
    // The last argument names the key written by the call before, so the two calls must keep this
    // order.
    check(KUtils::writeIniValue("C:\\app.ini", "Paths", "Logs", "C:\\Logs", "Data") == 1);
    check(KUtils::writeIniValue("C:\\app.ini", "Window", "Size", "", nullptr) == 1);
    writeSeed(corpus, "ini_fuzz", "sections", readHost(machine.driveC() + "/app.ini"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    // Must outlive the three calls that take it. Its temporary folder goes when main returns; a
    // failed check aborts without running destructors and leaves the folder behind.
    FuzzSupport::FuzzMachine machine("fuzz-seeds");
    packageSeeds(corpus);
    backupSeed(corpus, machine);
    actionLogSeed(corpus, machine);
    iniSeed(corpus, machine);
    return 0;
}
