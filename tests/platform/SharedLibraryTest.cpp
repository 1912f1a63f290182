#include "platform/SharedLibrary.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/TemporaryMachine.h"

#include <fstream>

using namespace Platform;

namespace {

using SharedLibraries = TemporaryMachine;

// The host path of the C library of mathematics that this test program has loaded.
std::string loadedMathLibrary() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && line.find("/libm.so") != std::string::npos)
            return line.substr(slash);
    }
    return {};
}

TEST_F(SharedLibraries, LoadsALibraryByWindowsPathAndFindsItsSymbols) {
    std::string hostLibrary = loadedMathLibrary();
    if (hostLibrary.empty())
        GTEST_SKIP() << "no libm mapped";
    std::string zPath;
    ASSERT_EQ(fromHost(hostLibrary, zPath), kErrorSuccess);
    ASSERT_EQ(copyFile(zPath, "C:\\Program Files\\Math.so", true), kErrorSuccess);

    LibraryHandle library = nullptr;
    ASSERT_EQ(loadLibrary("c:\\program files\\math.so", library), kErrorSuccess);
    ASSERT_NE(library, nullptr);
    auto* cosine = reinterpret_cast<double (*)(double)>(getLibrarySymbol(library, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(getLibrarySymbol(library, "no_such_symbol_here"), nullptr);
    EXPECT_TRUE(freeLibrary(library));
}

TEST_F(SharedLibraries, LoadsALibraryByBareName) {
    LibraryHandle library = nullptr;
    ASSERT_EQ(loadLibrary("libm.so.6", library), kErrorSuccess);
    EXPECT_NE(getLibrarySymbol(library, "sqrt"), nullptr);
    EXPECT_TRUE(freeLibrary(library));
}

TEST_F(SharedLibraries, ReportsMissingAndUnloadableFiles) {
    LibraryHandle library = nullptr;
    std::string detail;
    EXPECT_EQ(loadLibrary("C:\\Program Files\\missing.so", library, &detail), kErrorModNotFound);
    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(detail.empty());
    EXPECT_EQ(loadLibrary("C:\\Missing\\Folder\\x.so", library), kErrorModNotFound);
    EXPECT_EQ(loadLibrary("libno-such-library-here.so", library), kErrorModNotFound);

    writeHostFile("drive_c/text.so", "this is no library");
    detail.clear();
    EXPECT_EQ(loadLibrary("C:\\text.so", library, &detail), kErrorBadExeFormat);
    EXPECT_FALSE(detail.empty());
    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(freeLibrary(nullptr));
}

} // namespace
