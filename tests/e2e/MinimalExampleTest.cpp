// The smallest description of examples/minimal, as the author's guide in examples/README.md gives it:
// packed with its check, installed unattended and uninstalled through the command it registered.
#include "tests/e2e/ProductRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing::HasSubstr;

// Three parent_path steps climb from tests/e2e/MinimalExampleTest.cpp over e2e and tests to the
// root that holds examples, so moving this file to another depth breaks the path.
const std::filesystem::path kMinimal =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "minimal";

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class MinimalExample : public ProductRun {};

TEST_F(MinimalExample, InstallsAndUninstallsAsTheGuideSays) {
    const std::string installer = buildProduct(fileText(kMinimal / "install.xml"));
    // Taken after packing and before the first run, so that the comparison at the end covers just
    // what installing and uninstalling did.
    const Snapshot before = snapshot();

    const Result installed = runInstaller({"-auto"}, installer);
    EXPECT_EQ(installed.code, 0) << installed.out << installed.err;
    EXPECT_THAT(installed.out, HasSubstr("Automatic installation was successful!\n"));
    EXPECT_EQ(readHostFile("drive_c/Program Files/Minimal Example/readme.txt"), readHostFile("drive_c/build/readme.txt"));
    EXPECT_TRUE(hostExists("drive_c/Program Files/Minimal Example/uninstall/setup.exe"));

    // The name is the key below the registry's Uninstall folder, so it has to match what the
    // example's description registers.
    const Result removed = uninstallAsRegistered("Minimal Example");
    EXPECT_EQ(removed.code, 0) << removed.out << removed.err;
    EXPECT_THAT(removed.out, HasSubstr("Automatic uninstallation was successful!\n"));
    // Taken once the uninstallation has ended; leftover files, changed bytes and registry changes
    // all make it differ.
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
