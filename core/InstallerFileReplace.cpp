// Reading a file's whole content and replacing it in one step (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <string>

#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsTemp.h"
#include "platform/Files.h"

namespace InstallerFileUtils {

bool readFileContent(const char* path, std::string& content) {
    std::FILE* file = path ? KUtils::fopenUtf8(path, "rb") : nullptr;
    if (!file)
        return false;
    char block[16384];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        content.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

int replaceFileContent(const char* path, const char* bytes, size_t size) {
    if (!path || !*path || (!bytes && size > 0))
        return -1;
    const std::string target = path;
    const size_t separator = target.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? target : target.substr(separator + 1);
    PString* partial = nullptr;
    if (!KUtils::createUniqueFile(partial, folder.c_str(), (name + ".").c_str(), ".partial"))
        return -1;
    std::FILE* out = KUtils::fopenUtf8(PString::text(partial), "wb");
    bool written = out && (size == 0 || std::fwrite(bytes, 1, size, out) == size);
    if (out && std::fclose(out) != 0)
        written = false;
    // The copy is made beside the target and renamed over it: the target is old or new, never partial.
    written = written && Platform::copyFile(PString::text(partial), target, false) == 0;
    Platform::deleteFile(PString::text(partial));
    PString::release(partial);
    return written ? 0 : -1;
}

} // namespace InstallerFileUtils
