#include "tools/pack/OutputFile.h"

#include "core/ErrorChain.h"
#include "core/PFileStream.h"
#include "platform/Files.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>

namespace Pack {

namespace {

constexpr std::size_t kWritePiece = 1 << 20;

bool writeAll(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    PFileStream file;
    KUtils::ErrorRecord* chain = nullptr;
    // Opening an existing file truncates it and keeps its permissions.
    if (file.Create(chain, path.c_str(), PFileStream::kCreateAlways)) {
        error = "cannot create " + path + ": " + takeErrorText(chain);
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t piece = std::min(kWritePiece, bytes.size() - done);
        if (file.WriteBuffer(chain, bytes.data() + done, uint32_t(piece))) {
            error = "cannot write " + path + ": " + takeErrorText(chain);
            file.Close(chain);
            KUtils::releaseError(chain);
            return false;
        }
        done += piece;
    }
    if (file.Close(chain)) {
        error = "cannot write " + path + ": " + takeErrorText(chain);
        return false;
    }
    return true;
}

bool commit(const std::string& partial, const std::string& target, std::string& error) {
    if (Platform::fileExists(target)) {
        if (Platform::isDirectory(target)) {
            error = "cannot write " + target + ": it is a folder";
            return false;
        }
        if (uint32_t code = Platform::deleteFile(target)) {
            error = "cannot replace " + target + ": " + systemErrorText(code);
            return false;
        }
    }
    if (uint32_t code = Platform::renameFile(partial, target)) {
        error = "cannot rename " + partial + " to " + target + ": " + systemErrorText(code);
        return false;
    }
    return true;
}

} // namespace

bool writeFileInPlace(const std::string& target, std::span<const uint8_t> bytes, const std::string& permissionsFrom,
                      std::string& error) {
    const std::string partial = target + ".partial";
    if (Platform::fileExists(partial) && Platform::deleteFile(partial) != 0) {
        error = "cannot remove the stale " + partial;
        return false;
    }
    if (!permissionsFrom.empty()) {
        if (uint32_t code = Platform::copyFile(permissionsFrom, partial, true)) {
            error = "cannot create " + partial + " from " + permissionsFrom + ": " + systemErrorText(code);
            return false;
        }
    }
    if (!writeAll(partial, bytes, error) || !commit(partial, target, error)) {
        Platform::deleteFile(partial);
        return false;
    }
    return true;
}

} // namespace Pack
