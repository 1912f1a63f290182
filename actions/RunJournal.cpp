#include "actions/RunJournal.h"

#include <cstring>

#include "core/PString.h"
#include "core/SystemDirectoriesShell.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"

namespace {

constexpr const char* kMakerFolder = "TarvoGroup\\";
constexpr uint32_t kLargestJournal = 1 << 20;

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, start)) {
        parts.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

} // namespace

std::string RunJournal::productKey(const std::string& productName) {
    std::string key = productName;
    for (char& c : key) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126 || std::strchr("<>:\"/\\|?*", c))
            c = '_';
    }
    return key.empty() ? std::string("_") : key;
}

std::string RunJournal::folder() {
    PString* common = nullptr;
    if (KUtils::getShellFolderPath(KUtils::kCsidlProgramFilesCommon | KUtils::kCsidlFlagCreate, common) != 0) {
        PString::release(common);
        return {};
    }
    std::string path = PString::text(common) ? PString::text(common) : "";
    PString::release(common);
    if (path.empty())
        return {};
    if (path.back() != '\\')
        path += '\\';
    path += kMakerFolder;
    if (!Platform::isDirectory(path))
        Platform::createDirectory(path);
    return path;
}

std::string RunJournal::lockPath(const std::string& key) {
    const std::string place = folder();
    return place.empty() ? std::string() : place + key + ".lock";
}

RunJournal::RunJournal(std::string key, const char* kind) : kind_(kind) {
    const std::string place = folder();
    if (!place.empty())
        path_ = place + key + ".journal";
}

bool RunJournal::isKind(const char* kind) const { return std::strcmp(kind_, kind) == 0; }

uint32_t RunJournal::beginOnce(std::initializer_list<std::string> fields) {
    if (begun_)
        return 0;
    if (path_.empty())
        return Platform::kErrorPathNotFound;
    Platform::File file;
    if (const uint32_t code = file.open(path_, Platform::FileOpenOptions::writing()))
        return code;
    begun_ = true;
    file.close();
    return note(kind_, fields);
}

uint32_t RunJournal::note(const char* kind, std::initializer_list<std::string> fields) {
    if (!begun_)
        return Platform::kErrorInvalidFunction;
    std::string line = kind;
    for (const std::string& field : fields)
        line += "\t" + field;
    return append(line + "\r\n");
}

uint32_t RunJournal::noteEach(const char* kind, const std::vector<std::vector<std::string>>& entries) {
    if (!begun_)
        return Platform::kErrorInvalidFunction;
    if (entries.empty())
        return Platform::kErrorSuccess;
    std::string lines;
    for (const std::vector<std::string>& fields : entries) {
        lines += kind;
        for (const std::string& field : fields)
            lines += "\t" + field;
        lines += "\r\n";
    }
    return append(lines);
}

uint32_t RunJournal::append(const std::string& lines) {
    Platform::File file;
    if (const uint32_t code = file.open(path_, Platform::FileOpenOptions::appending()))
        return code;
    uint32_t written = 0;
    if (const uint32_t code = file.write(lines.data(), static_cast<uint32_t>(lines.size()), written))
        return code;
    // On the disk before the step it announces.
    return file.flush();
}

void RunJournal::end() {
    if (!path_.empty())
        Platform::deleteFile(path_);
    begun_ = resumed_ = false;
}

bool RunJournal::read(std::vector<Entry>& entries) const {
    entries.clear();
    Platform::File file;
    if (path_.empty() || file.open(path_, Platform::FileOpenOptions::reading()) != 0)
        return false;
    int64_t size = 0;
    if (file.getSize(size) != 0 || size < 0 || size > kLargestJournal)
        return false;
    std::string text(static_cast<size_t>(size), '\0');
    uint32_t got = 0;
    if (file.read(text.data(), static_cast<uint32_t>(size), got) != 0)
        return false;
    text.resize(got);
    // Only whole lines count: the last one may have been cut off by a kill.
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        std::vector<std::string> parts = split(text.substr(start, end - start), '\t');
        start = end + 2;
        Entry entry;
        entry.kind = parts.front();
        entry.fields.assign(parts.begin() + 1, parts.end());
        entries.push_back(std::move(entry));
    }
    return true;
}
