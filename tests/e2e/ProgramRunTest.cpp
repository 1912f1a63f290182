// A program the installation runs and waits for: the product runs an installer it carries (of a second
// product, packed onto the built installer program) unattended from its AdditionalInstall actions, so
// that what the program did shows on the machine; then both uninstall through their registered commands.
#include "tests/e2e/ProductRun.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class ProgramRun : public ProductRun {
protected:
    static std::string renamed(std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(ProgramRun, TheInstallationRunsTheProgramItCarriesAndWaitsForIt) {
    // The second product: E2E Viewer's description under another name, with a file of its own.
    const std::string tool =
        renamed(product("<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>tool.txt</FN></FileSet>"), "E2E Viewer", "E2E Tool");
    writeHostFile("drive_c/build/tool/install.xml", tool);
    writeHostFile("drive_c/build/tool/tool.txt", "the tool's file");
    std::filesystem::copy_file(INSTALLER_PROGRAM, host("drive_c/build/tool/setup.exe"));
    std::filesystem::create_directories(host("drive_c/build/tools"));
    const Result packed = pack({"build", "--stub", onDriveZ(INSTALLER_PROGRAM), "--description",
                                "C:\\build\\tool\\install.xml", "--output", "C:\\build\\tools\\tool-setup.exe"});
    ASSERT_EQ(packed.code, 0) << packed.out << packed.err;

    const std::string files = "<FileSet Name='Tools'><FN Dest='[INSTALLDIR]\\tools' Alias='tool-setup' Executable='1'>"
                              "tools/tool-setup.exe</FN></FileSet>";
    const std::string actions = "<AdditionalInstall><RunProgram Wait='1' Arguments='-auto'>"
                                "[INSTALLDIR]\\tools\\tool-setup.exe</RunProgram></AdditionalInstall>";
    const std::string installer = buildProduct(product(files, actions));
    const Snapshot before = snapshot();

    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Automatic installation was successful!\n"));
    EXPECT_EQ(readHostFile("drive_c/Program Files/Tarvo/E2E Tool/tool.txt"), "the tool's file");
    EXPECT_TRUE(isRegistered("E2E Tool"));

    for (const char* registered : {"E2E Tool", kProduct}) {
        const Result removed = uninstallAsRegistered(registered);
        EXPECT_EQ(removed.code, 0) << registered << "\n" << removed.out << removed.err;
        EXPECT_FALSE(isRegistered(registered));
    }
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
