#include "core/SystemUtilsTemp.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace KUtils {

namespace {

constexpr size_t kTempPathLimit = 1040;
constexpr int kUniqueNameAttempts = 280000;
constexpr int kRandomCharacters = 10;
constexpr char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// The temporary folder of each machine the process has worked on, so that a test machine that is made
// current later gets its own; the texts are never freed, so handed-out pointers stay valid.
struct TempDirectoryCache {
    std::mutex lock;
    std::map<std::string, std::string> byMachine;
};

TempDirectoryCache& tempDirectoryCache() {
    static TempDirectoryCache cache;
    return cache;
}

std::string readTempDirectory() {
    std::string path;
    if (Platform::getTempDirectory(path) != Platform::kErrorSuccess || path.empty() ||
        path.size() >= kTempPathLimit)
        return "C:\\Temp\\";
    return path;
}

std::mt19937& nameGenerator() {
    thread_local std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count() ^ std::random_device{}()));
    return generator;
}

} // namespace

const char* getTempDirPath() {
    const std::string machine = Platform::currentMachineKey();
    TempDirectoryCache& cache = tempDirectoryCache();
    std::lock_guard guard(cache.lock);
    auto found = cache.byMachine.find(machine);
    if (found == cache.byMachine.end())
        found = cache.byMachine.emplace(machine, readTempDirectory()).first;
    return found->second.c_str();
}

PString*& createUniqueFile(PString*& out, const char* directory, const char* prefix, const char* extension) {
    out = nullptr;
    const std::string start = std::string(directory ? directory : "") + (prefix ? prefix : "");
    const std::string end = extension ? extension : "";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kNameAlphabet) - 2);
    std::mt19937& generator = nameGenerator();
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        std::string path = start;
        for (int i = 0; i < kRandomCharacters; ++i)
            path += kNameAlphabet[pick(generator)];
        path += end;
        Platform::File file;
        const uint32_t code = file.open(path, Platform::FileOpenOptions::creatingNew());
        if (code == Platform::kErrorFileExists || code == Platform::kErrorAlreadyExists)
            continue;
        if (code != Platform::kErrorSuccess)
            return out;
        file.close();
        return PString::fromBytes(out, path.data(), path.size());
    }
    return out;
}

PString*& createUniqueFile(PString*& out, const char* directory, const char* prefix) {
    return createUniqueFile(out, directory, prefix, nullptr);
}

} // namespace KUtils
