// Unattended installations on a disk that is really small: drive C: of the machine is a tmpfs of 20 MB
// (with room on top for the copies of the installer program that its runs make), mounted by the test (so
// these tests run as root, and skip otherwise). A run that needs more than the disk holds refuses before it
// writes anything; a run whose disk fills up part way (another program takes the rest of the space while
// the files are copied) fails with the system's cause, is taken back and leaves the machine as it was, the
// user's replaced file back.
#include "tests/e2e/ProductRun.h"

#include "platform/MachineSettings.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using testing::HasSubstr;

constexpr int kDiskMegabytes = 20;
const std::string kUserFile = "drive_c/ProgramData/E2E/settings.ini";
const std::string kUsersSettings = "[Viewer]\r\nTheme=the user's\r\n";

class SmallDisk : public ProductRun {
protected:
    void SetUp() override {
        ProductRun::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting the small disk (a tmpfs) needs root";
    }

    void TearDown() override {
        if (mounted_)
            ::umount2(host("drive_c").c_str(), MNT_DETACH);
        ProductRun::TearDown();
    }

    // The product: the user's settings, which it replaces, then `count` files of `size` bytes.
    std::string buildOnBigDisk(int count, size_t size) {
        std::string files = "<FileSet Name='Shared'><FN Dest='C:\\ProgramData\\E2E' Alias='settings' "
                            "BackupExisting='1'>settings.ini</FN></FileSet><FileSet Name='Data'>";
        std::map<std::string, std::string> payload = {{"settings.ini", "[Viewer]\r\nTheme=the package's\r\n"}};
        for (int i = 0; i < count; ++i) {
            const std::string name = "data" + std::to_string(i) + ".bin";
            files += "<FN Dest='[INSTALLDIR]\\data' Alias='" + name + "'>" + name + "</FN>";
            payload[name] = std::string(size, char('a' + i % 26));
        }
        files += "</FileSet>";
        return buildProduct(product(files), payload);
    }

    // Puts drive C: (with what it holds, but for the packed installer, which moves to the host beside the
    // machine) on a tmpfs of kDiskMegabytes. Returns the installer's path on drive Z:; empty, with the test
    // skipped, when the tmpfs cannot be mounted.
    std::string moveOntoSmallDisk(const std::string& installer, uintmax_t programCopies) {
        const std::string name = installer.substr(installer.rfind('\\') + 1);
        const std::filesystem::path outside = std::filesystem::path(folder_) / name;
        std::filesystem::rename(host("drive_c/build/" + name), outside);
        std::filesystem::remove_all(host("drive_c/build"));
        const std::filesystem::path drive = host("drive_c");
        const std::filesystem::path saved = std::filesystem::path(folder_) / "drive_c.saved";
        std::filesystem::rename(drive, saved);
        std::filesystem::create_directory(drive);
        // The product carries the installer program as its uninstaller, which a sanitizer build makes large:
        // the disk has room on top for as many copies of it as the test's runs make.
        const uintmax_t size =
            (uintmax_t(kDiskMegabytes) << 20) + programCopies * std::filesystem::file_size(INSTALLER_PROGRAM);
        const std::string options = "size=" + std::to_string(size) + ",mode=0755";
        if (::mount("tmpfs", drive.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            const int error = errno;
            std::filesystem::remove(drive);
            std::filesystem::rename(saved, drive);
            [&] { GTEST_SKIP() << "cannot mount a tmpfs on " << drive << ": " << std::strerror(error); }();
            return {};
        }
        mounted_ = true;
        std::filesystem::copy(saved, drive, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        std::filesystem::remove_all(saved);
        // The runs' standard streams go to a drive D: of the machine on the big disk.
        std::filesystem::create_directories(host("drive_d/e2e"));
        std::filesystem::create_directory_symlink("../drive_d", host("dosdevices/d:"));
        std::filesystem::create_directories(host("drive_c/e2e"));
        return onDriveZ(outside.string());
    }

    // Starts an unattended installation whose standard streams go to the host (the small disk may be
    // full when it writes them); `stopAt` > 0 stops it (SIGSTOP) at that change of the machine.
    Platform::Process startInstallation(const std::string& installer, uint64_t stopAt) {
        Platform::ProcessStartInfo start;
        start.commandLine = "\"" + installer + "\" -auto";
        std::vector<std::string> environment{"TARVO_INSTALLER_COUNT_CHANGES=1"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                text.rfind("TARVO_INSTALLER_COUNT_CHANGES=", 0) != 0)
                environment.push_back(text);
        }
        start.environment = environment;
        start.standardOutput = "D:\\e2e\\out.txt";
        start.standardError = "D:\\e2e\\err.txt";
        start.discardInput = true;
        start.workingDirectory = "C:\\e2e";
        if (stopAt > 0) {
            machine_->settings().set(Platform::MachineSetting::kKillSignal, std::to_string(SIGSTOP));
            machine_->settings().set(Platform::MachineSetting::kKillAtChange, std::to_string(stopAt));
        }
        Platform::Process process;
        EXPECT_EQ(Platform::startProcess(start, process), 0u) << start.commandLine;
        return process;
    }

    Result finish(Platform::Process& process) {
        Result result;
        if (!process.isStarted() || process.wait(120000) != 0) {
            ADD_FAILURE() << "the installation did not end";
            process.terminate(1);
            return result;
        }
        machine_->settings().remove(Platform::MachineSetting::kKillAtChange);
        machine_->settings().remove(Platform::MachineSetting::kKillSignal);
        result.code = int(process.exitCode());
        result.out = readHostFile("drive_d/e2e/out.txt");
        result.err = readHostFile("drive_d/e2e/err.txt");
        return result;
    }

    // True once the process stopped (the kill seam's SIGSTOP); false when it ended instead.
    static bool waitUntilStopped(uint32_t processId) {
        const std::string stat = "/proc/" + std::to_string(processId) + "/stat";
        for (int tries = 0; tries < 6000; ++tries) {
            std::ifstream in(stat);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            const size_t end = text.rfind(')');
            if (end == std::string::npos || end + 2 >= text.size() || text[end + 2] == 'Z')
                return false;
            if (text[end + 2] == 'T')
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Takes every byte that is left on drive C:.
    void fillTheDisk() {
        std::ofstream filler(host("drive_c/filler.bin"), std::ios::binary);
        const std::string block(65536, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())))
            filler.flush();
        filler.clear();
        const std::string byte(1, 'f');
        while (filler.write(byte.data(), 1) && filler.flush()) {
        }
    }

    // The changes the last counted run made.
    uint64_t countedChanges() {
        uint64_t most = 0;
        for (const std::string& value : machine_->settings().getAll(Platform::MachineSetting::kChangesCounted))
            most = std::max<uint64_t>(most, std::stoull(value));
        machine_->settings().remove(Platform::MachineSetting::kChangesCounted);
        return most;
    }

    // The data files that stand whole in the installation folder.
    int wholeDataFiles(size_t size) {
        int whole = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(host(std::string(kInstallHost) + "/data"), ignored))
            whole += entry.is_regular_file(ignored) && entry.file_size(ignored) == size ? 1 : 0;
        return whole;
    }

    Snapshot withoutSettings() {
        Snapshot shot = snapshot();
        shot.files.erase("machine.settings");
        std::erase_if(shot.files, [](const auto& file) { return file.first.rfind("drive_d", 0) == 0; });
        return shot;
    }

    bool mounted_ = false;
};

TEST_F(SmallDisk, ARunThatNeedsMoreThanTheDiskHoldsRefusesBeforeItWritesAnything) {
    // 35 MB of files on a disk of 20.
    const std::string built = buildOnBigDisk(7, 5u << 20);
    writeHostFile(kUserFile, kUsersSettings);
    // An installation makes one copy of the program: its uninstaller.
    const std::string installer = moveOntoSmallDisk(built, 1);
    if (IsSkipped())
        return;
    const Snapshot before = withoutSettings();
    Platform::Process process = startInstallation(installer, 0);
    const Result run = finish(process);
    EXPECT_NE(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("There is not enough space on the drive C:\\ for the installation: it needs "));
    EXPECT_THAT(run.out, testing::ContainsRegex(", [0-9.]+ MB are free"));
    EXPECT_FALSE(isRegistered());
    const Snapshot after = withoutSettings();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(SmallDisk, ADiskThatFillsUpWhileTheFilesAreCopiedEndsTheRunWithItsCauseAndTakesItBack) {
    // 12 MB of files, which fit; once the user's settings are replaced another program takes the rest.
    constexpr int kDataFiles = 200;
    constexpr size_t kDataSize = 60000;
    const std::string built = buildOnBigDisk(kDataFiles, kDataSize);
    writeHostFile(kUserFile, kUsersSettings);
    // The uninstallation of the whole run below runs from a temporary copy of its uninstaller.
    const std::string installer = moveOntoSmallDisk(built, 2);
    if (IsSkipped())
        return;
    const Snapshot before = withoutSettings();
    // A whole run, to count its changes: it fits, and its uninstallation leaves the disk as it was.
    Platform::Process counted = startInstallation(installer, 0);
    ASSERT_EQ(finish(counted).code, 0);
    const uint64_t changes = countedChanges();
    ASSERT_GT(changes, 400u);
    ASSERT_EQ(uninstallAsRegistered().code, 0);
    ASSERT_TRUE(withoutSettings() == before);

    // Three quarters of the way the run is among the data files, after the user's settings, whatever the
    // order of its threads: the folders and the records of all files come to fewer changes, and a quarter
    // of them, most of them data files' writes, is still to come.
    Platform::Process process = startInstallation(installer, changes * 3 / 4);
    const bool filled = waitUntilStopped(process.processId()) && readHostFile(kUserFile) != kUsersSettings;
    const int writtenAtStop = filled ? wholeDataFiles(kDataSize) : 0;
    if (filled)
        fillTheDisk();
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    const Result run = finish(process);
    ASSERT_TRUE(filled) << "the installation ended before it replaced the user's file\n" << run.out;
    ASSERT_LT(writtenAtStop, kDataFiles) << "the installation had written every data file when it stopped\n"
                                         << run.out;
    std::filesystem::remove(host("drive_c/filler.bin"));
    EXPECT_NE(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("There is not enough space on the disk"));
    EXPECT_FALSE(isRegistered());
    EXPECT_EQ(readHostFile(kUserFile), kUsersSettings);
    const Snapshot after = withoutSettings();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
