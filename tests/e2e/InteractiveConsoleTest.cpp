// A person at a real terminal: the sample installed in the console of a tmux session, its pages read from
// the screen, its licence paged through, its fields answered with the keyboard; then uninstalled through
// its registered command in the same terminal, after which the machine is what it was.
#include "tests/e2e/ProductRun.h"

#include <gmock/gmock.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using testing::HasSubstr;

const std::filesystem::path kSampleFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "sample";

class InteractiveConsole : public ProductRun {
protected:
    void SetUp() override {
        ProductRun::SetUp();
        server_ = "installer-e2e-" + std::to_string(std::random_device()());
    }

    void TearDown() override {
        tmux({"kill-server"});
        ProductRun::TearDown();
    }

    Result tmux(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"-L", server_});
        return runProgram("Z:\\usr\\bin\\tmux", arguments);
    }

    // Packs the sample as the demo does: the add-on first, then the sample with the built installer as its
    // uninstaller and the built material-library downloader.
    std::string packSample() {
        std::filesystem::create_directories(host("drive_c/build/payload"));
        std::filesystem::copy(kSampleFolder / "payload", host("drive_c/build/payload"),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(INSTALLER_PROGRAM, host("drive_c/build/payload/setup.exe"));
        std::filesystem::copy_file(DOWNLOADER_LIBRARY, host("drive_c/build/payload/bin/tarvo_mtllib_downloader.so"));
        std::filesystem::copy_file(NETWORKING_LIBRARY, host("drive_c/build/payload/bin/tarvo_networking.so"));
        const std::string stub = onDriveZ(INSTALLER_PROGRAM);
        const Result addon = pack({"build", "--stub", stub, "--description", onDriveZ((kSampleFolder / "addon" / "install.xml").string()),
                                   "--payload", onDriveZ((kSampleFolder / "addon" / "payload").string()), "--output",
                                   "C:\\build\\payload\\sample-addon-setup.exe"});
        EXPECT_EQ(addon.code, 0) << addon.err;
        const Result sample = pack({"build", "--stub", stub, "--description", onDriveZ((kSampleFolder / "install.xml").string()),
                                    "--payload", "C:\\build\\payload", "--output", "C:\\build\\sample-setup.exe"});
        EXPECT_EQ(sample.code, 0) << sample.err;
        return host("drive_c/build/sample-setup.exe");
    }

    // Runs a shell command line in a new 80 by 24 terminal; its exit code is shown after it as "EXIT=n".
    void startInTerminal(const std::string& command) {
        const Result started = tmux({"new-session", "-d", "-x", "80", "-y", "24", "TARVO_INSTALLER_MACHINE='" +
                                     machine_->root() + "' " + command + "; echo EXIT=$?; sleep 600"});
        ASSERT_EQ(started.code, 0) << started.err;
    }

    // What the terminal shows, with the lines scrolled off above it (a line's trailing blanks dropped).
    std::string screen() { return tmux({"capture-pane", "-p", "-S", "-"}).out; }

    // The screen once it shows `text` (at most ten seconds later).
    std::string screenWith(const std::string& text) {
        std::string shown;
        for (int attempt = 0; attempt < 200; ++attempt) {
            shown = screen();
            if (shown.find(text) != std::string::npos)
                return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the screen never showed \"" << text << "\":\n" << shown;
        return shown;
    }

    void type(const std::string& keys) {
        if (!keys.empty())
            tmux({"send-keys", "-l", keys});
        tmux({"send-keys", "Enter"});
    }

    std::string server_;
};

TEST_F(InteractiveConsole, APersonWalksTheSamplesPagesInstallsItAndUninstallsIt) {
    const std::string installer = packSample();
    const Snapshot before = snapshot();
    startInTerminal("'" + installer + "' -gui=0");

    std::string shown = screenWith("Press Enter to continue...");
    EXPECT_THAT(shown, HasSubstr("* Tarvo Group installer       *"));
    EXPECT_THAT(shown, HasSubstr("Tarvo Sample Viewer 2.4 Setup\nWelcome to the Tarvo Sample Viewer setup\n"
                                 "This wizard installs Tarvo Sample Viewer 2.4.1 on your computer: the viewer, its\n"));
    EXPECT_THAT(shown, HasSubstr("Tarvo Sample Viewer 2.4 Setup\nLicence agreement\n"));
    type("");
    // The licence comes a terminal page at a time.
    shown = screenWith("Press ENTER for the next page...");
    EXPECT_THAT(shown, HasSubstr("Tarvo Sample Viewer licence"));
    EXPECT_THAT(shown, testing::Not(HasSubstr("By continuing the installation you accept this licence.")));
    type("");
    shown = screenWith("5. The  add-on.");
    EXPECT_THAT(shown, HasSubstr("Press ENTER for the next page..."));
    type("");
    shown = screenWith("By continuing the installation you accept this licence.");
    type("");
    shown = screenWith("Install to: [C:\\Program Files\\Tarvo\\Sample Viewer]:");
    EXPECT_THAT(shown, HasSubstr("Choose where to install\n"));
    type("C:/Apps//Viewer");
    screenWith("Install the export plug-ins (no or [yes]):");
    type("no");
    shown = screenWith("Required space");
    EXPECT_THAT(shown, HasSubstr("C:\\ : Free space "));
    type("");
    // The finish page shows what is new, and waits for Enter as every page with a document does.
    shown = screenWith("Tarvo Sample Viewer is installed\n");
    type("");
    shown = screenWith("- To remove the viewer, use the list of installed programs.");
    type("");
    shown = screenWith("EXIT=");
    EXPECT_THAT(shown, HasSubstr("Create C:\\Apps\\Viewer\\bin\\viewer.exe\n"));
    EXPECT_THAT(shown, HasSubstr("The installation was successful.\n"));
    EXPECT_THAT(shown, HasSubstr("EXIT=0"));
    EXPECT_TRUE(hostExists("drive_c/Apps/Viewer/bin/viewer.exe"));
    EXPECT_TRUE(hostExists("drive_c/Apps/Viewer/uninstall/setup.exe"));
    EXPECT_FALSE(hostExists("drive_c/Apps/Viewer/plugins"));

    tmux({"kill-server"});
    server_ += "-uninstall";
    startInTerminal("'" + std::string(MACHINE_REPORT_PROGRAM) + "' uninstall 'Tarvo Sample Viewer' -gui=0");
    shown = screenWith("EXIT=");
    EXPECT_THAT(shown, HasSubstr("* Tarvo Group uninstaller     *"));
    EXPECT_THAT(shown, HasSubstr("Remove Tarvo Sample Viewer\nThis removes Tarvo Sample Viewer from your computer.\n"));
    EXPECT_THAT(shown, HasSubstr("Remove C:\\Apps\\Viewer\n"));
    EXPECT_THAT(shown, HasSubstr("Tarvo Sample Viewer is removed\n"));
    EXPECT_THAT(shown, HasSubstr("EXIT=0"));
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(InteractiveConsole, CtrlCEndsTheWaitOfAnAutomatedDialog) {
    // The dialog goes on by itself once its device is attached, which never happens here.
    writeHostFile("devices/usb", "USB\\VID_1111&PID_2222&REV_0100\n");
    const std::string installer = buildInstaller(
        "<TarvoGroupInstallation><ProductDesc><Fullname>Waiting Viewer</Fullname><MajorVersion>1</MajorVersion>"
        "<MinorVersion>0</MinorVersion></ProductDesc>"
        "<DefValues><Value Name='INSTALLDIR' DataType='value'>C:\\Waiting</Value></DefValues>"
        "<Dialogs><Welcome><Text>Waiting for the device</Text></Welcome>"
        "<AttachUSB Special='Automated'><Text>Plug in the dongle</Text><TestUsb VID='046D' PID='C52B'/></AttachUSB>"
        "<Finish Special='Finish'/></Dialogs></TarvoGroupInstallation>",
        {}, "waiting.exe");
    startInTerminal("'" + host("drive_c/build/waiting.exe") + "' -auto -quiet=0");
    screenWith("Plug in the dongle");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(screen().find("EXIT="), std::string::npos);  // it waits
    tmux({"send-keys", "C-c"});
    const std::string shown = screenWith("EXIT=");
    EXPECT_THAT(shown, HasSubstr("[CTRL-C] Aborting installation..."));
    EXPECT_THAT(shown, testing::Not(HasSubstr("successful")));
    EXPECT_THAT(shown, HasSubstr("The automatic installer has encountered an ERROR!\n"));
}

} // namespace
