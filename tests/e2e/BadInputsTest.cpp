// Unattended runs given what they cannot use: damaged and truncated packages, configuration files that
// are none, destinations that are no places of the machine. Each ends with its cause on screen and a
// non-zero exit code, and leaves the machine as it was.
#include "tests/e2e/ProductRun.h"

#include "platform/Files.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::HasSubstr;

class BadInputs : public ProductRun {
protected:
    static std::string files() {
        return "<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>readme.txt</FN>"
               "<FN Dest='C:\\ProgramData\\E2E' Alias='settings' BackupExisting='1'>settings.ini</FN></FileSet>";
    }

    // A copy of the product's installer below C:\build with its bytes changed by `change`.
    std::string variant(const std::string& name, const std::function<void(std::string&)>& change) {
        std::string bytes = readHostFile("drive_c/build/product.exe");
        change(bytes);
        writeHostFile("drive_c/build/" + name, bytes);
        std::filesystem::permissions(host("drive_c/build/" + name), std::filesystem::perms::owner_all);
        return "C:\\build\\" + name;
    }
};

TEST_F(BadInputs, EachEndsWithItsCauseAndANonZeroExitAndLeavesTheMachineAsItWas) {
    const std::string installer = buildProduct(product(files()), {{"settings.ini", "packaged settings"}});
    writeHostFile("drive_c/ProgramData/E2E/settings.ini", "the user's settings");
    const std::string damaged = variant("damaged.exe", [](std::string& bytes) { bytes[bytes.size() - 30000] ^= 0x5a; });
    const std::string truncated = variant("truncated.exe", [](std::string& bytes) { bytes.resize(bytes.size() - 20000); });
    writeHostFile("drive_c/answers/random.xml", std::string("\x8f\x03\xfe\x41 not xml \x01\x02", 15));
    writeHostFile("drive_c/answers/cut.xml", "<TarvoGroupInstallation><DefValues><Value Name='INSTALLDIR'");
    writeHostFile("drive_c/answers/other.xml", "<Settings><Value Name='INSTALLDIR'>C:\\Elsewhere</Value></Settings>");

    struct Case {
        const char* name;
        std::string installer;
        std::vector<std::string> arguments;
        std::string cause;
    };
    const Case cases[] = {
        {"a damaged package", damaged, {"-auto"}, "The checksum of the installation does not match"},
        {"a truncated package", truncated, {"-auto"}, "[Tarvo Group Installer Error]"},
        {"a configuration file of random bytes", installer, {"-configFile=C:\\answers\\random.xml"},
         "is not a propper XML installation config file"},
        {"a truncated configuration file", installer, {"-configFile=C:\\answers\\cut.xml"},
         "is not a propper XML installation config file"},
        {"a configuration file with another root", installer, {"-configFile=C:\\answers\\other.xml"},
         "is not a propper XML installation config file"},
        {"a missing configuration file", installer, {"-configFile=C:\\answers\\none.xml"}, "does not exist"},
        {"a destination with an invalid character", installer, {"-auto", "-VARIABLE_INSTALLDIR=C:\\Bad|Name"},
         "cannot be used: it holds a character that a name cannot hold"},
        {"a destination on a missing drive", installer, {"-auto", "-VARIABLE_INSTALLDIR=Q:\\Nowhere"},
         "cannot be used: the drive Q:\\ does not exist"},
#ifndef _WIN32
        // Under Wine, Z: is a drive like any other.
        {"a destination outside the machine", installer, {"-auto", "-VARIABLE_INSTALLDIR=Z:\\tmp\\E2E Viewer"},
         "cannot be used: it lies outside the drives the installation may write to"},
#endif
        {"a relative destination", installer, {"-auto", "-VARIABLE_INSTALLDIR=relative\\dir"},
         "cannot be used: it is not an absolute path"},
        // The empty folder leaves paths like \uninstall, of no drive.
        {"an empty destination", installer, {"-auto", "-VARIABLE_INSTALLDIR="},
         "cannot be used: it is not an absolute path"},
    };
    // One snapshot for every case: each must leave the machine as it was before the first.
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = runInstaller(c.arguments, c.installer);
        EXPECT_NE(run.code, 0) << run.out << run.err;
        EXPECT_THAT(run.out + run.err, HasSubstr(c.cause));
        EXPECT_THAT(run.out, testing::Not(HasSubstr("successful")));
        EXPECT_FALSE(isRegistered());
        const Snapshot after = snapshot();
        EXPECT_TRUE(after == before) << difference(before, after);
    }
}

#ifndef _WIN32
// Wine, run as root here, writes over a read-only file: it opens the file as the host's root, whom the
// file's permission bits do not stop.
TEST_F(BadInputs, AReadOnlyTargetFileEndsTheRunWithItsCauseAndStaysAsItWas) {
    const std::string installer = buildProduct(product(files()), {{"settings.ini", "packaged settings"}});
    const std::string settings = "drive_c/ProgramData/E2E/settings.ini";
    writeHostFile(settings, "the user's settings");
    std::filesystem::permissions(host(settings), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
    const Snapshot before = snapshot();
    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_NE(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out + run.err, HasSubstr("C:\\ProgramData\\E2E\\settings.ini"));
    EXPECT_THAT(run.out + run.err, HasSubstr("Access is denied"));
    EXPECT_FALSE(isRegistered());
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
    EXPECT_EQ(std::filesystem::status(host(settings)).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}

// The emulated machine's disk figures and write limit.
TEST_F(BadInputs, AnUnattendedRunOnASmallDiskRefusesBeforeWritingNamingTheDriveAndBothFigures) {
    const std::string installer = buildProduct(product(files()), {{"settings.ini", std::string(50000, 's')}});
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kFreeSpace, "10000"), 0u);
    const Snapshot before = snapshot();
    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_NE(run.code, 0);
    EXPECT_THAT(run.out, HasSubstr("The automatic installer has encountered an ERROR!\n"));
    EXPECT_THAT(run.out, HasSubstr("There is not enough space on the drive C:\\ for the installation: it needs "));
    EXPECT_THAT(run.out, HasSubstr(", 9.8 KB are free"));
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(BadInputs, AWriteThatFailsForSpaceMidRunIsTakenBackWithoutLosingTheUsersFile) {
    const std::string installer = buildProduct(product(files()), {{"settings.ini", "packaged settings"}});
    writeHostFile("drive_c/ProgramData/E2E/settings.ini", "the user's settings");
    // The disk fills up within the installer program the product installs (it is the largest file), and
    // stays full: the revert frees no space on this disk.
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kWriteLimit, "200000"), 0u);
    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_NE(run.code, 0);
    EXPECT_THAT(run.out, HasSubstr("There is not enough space on the disk"));
    EXPECT_FALSE(isRegistered());
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/readme.txt"));
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/uninstall/setup.exe"));
    // The user's settings are back, or in the backup that the revert keeps because of them.
    const bool restored = readHostFile("drive_c/ProgramData/E2E/settings.ini") == "the user's settings";
    const std::string backup = readHostFile(std::string(kInstallHost) + "/uninstall/backup.dat");
    EXPECT_TRUE(restored || backup.find("the user's settings") != std::string::npos) << run.out;
}

#endif

} // namespace
