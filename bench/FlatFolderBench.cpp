// Creating many files in one flat folder through the machine's paths: the cost of mapping a new name.
// For each count given (default 1000 and 20000) it opens a fresh machine in a temporary folder, creates that
// many empty files in C:\Flat (each created exclusively under a partial name, then renamed to its own name
// without replacing, as extraction does) and prints the wall time and the time per file.
//
//   flat_folder_bench 1000 20000
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Machine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

bool createFiles(int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = "C:\\Flat\\file-" + std::to_string(i) + ".dat";
        const std::string partial = name + ".partial";
        Platform::File file;
        if (file.open(partial, Platform::FileOpenOptions::creatingNew()) != Platform::kErrorSuccess ||
            file.close() != Platform::kErrorSuccess || Platform::renameFile(partial, name) != Platform::kErrorSuccess) {
            std::fprintf(stderr, "cannot create %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

bool timeOneCount(int count) {
    std::string folder = (std::filesystem::temp_directory_path() / "flat-folder-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return false;
    bool done = false;
    {
        std::shared_ptr<Platform::Machine> machine;
        if (Platform::Machine::open(folder + "/machine", machine) == Platform::kErrorSuccess) {
            Platform::ScopedCurrentMachine current(machine);
            if (Platform::createDirectory("C:\\Flat") == Platform::kErrorSuccess) {
                const auto start = std::chrono::steady_clock::now();
                done = createFiles(count);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (done)
                    std::printf("%6d files: %8.3f s, %8.2f us a file\n", count, seconds, seconds * 1e6 / count);
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored); // links are removed as links (z: leads to /)
    return done;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1000, 20000};
    for (int count : counts)
        if (count <= 0 || !timeOneCount(count))
            return 1;
    return 0;
}
