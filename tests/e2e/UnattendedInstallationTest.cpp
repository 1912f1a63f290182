// Unattended installations of a whole product, run as a person runs them: the packed installer with
// -auto or -configFile on a fresh machine, what it installed checked, then the uninstallation through the
// command it registered, after which the machine is what it was.
#include "tests/e2e/ProductRun.h"

#include "platform/Environment.h"
#include "platform/Firewall.h"
#include "platform/MachineSettings.h"
#include "platform/RegistryData.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::HasSubstr;

// The helpers pair up: a test takes a snapshot, calls installOk, checks what was installed and
// hands the same snapshot to uninstallBackTo. Their checks are EXPECTs, so a failed installation
// is recorded and the test goes on.
class UnattendedInstallation : public ProductRun {
protected:
    // Installs with the arguments, expects success, and gives the run.
    Result installOk(const std::string& installer, const std::vector<std::string>& arguments) {
        // The fatal ASSERT macros cannot be used in a function that returns a value, so the caller
        // gets the run even when one of the checks fails.
        Result run = runInstaller(arguments, installer);
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr("Automatic installation was successful!\n"));
        EXPECT_TRUE(isRegistered());
        return run;
    }

    // Uninstalls as registered and compares the machine with the snapshot taken before the installation.
    void uninstallBackTo(const Snapshot& before) {
        // The uninstallation goes through the registered command, so it relies on the registration
        // that installOk has checked.
        const Result run = uninstallAsRegistered();
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr("Automatic uninstallation was successful!\n"));
        EXPECT_FALSE(isRegistered());
        // Taken only after the uninstaller has returned. The whole snapshot has to be equal;
        // difference merely explains a mismatch in the failure message.
        const Snapshot after = snapshot();
        EXPECT_TRUE(after == before) << difference(before, after);
    }

    // Reads one registry value as text. A registry, key or value that cannot be reached gives
    // "<absent>" instead of an empty string, so a failed comparison shows that nothing was found.
    std::string registryText(Platform::RegistryRoot root, const std::string& key, const std::string& name) {
        std::shared_ptr<Platform::RegistryStore> store;
        Platform::RegKey opened;
        Platform::RegValue value;
        // The order matters: the store opens the key, and the opened key is needed for the query.
        // The || stops at the first step that returns something other than 0, so store is not used
        // unless currentRegistry succeeded.
        if (Platform::currentRegistry(store) != 0 ||
            store->openKey(Platform::RegKey::rootKey(root), key, Platform::RegistryView::Default, opened) != 0 ||
            store->queryValue(opened, name, value) != 0)
            return "<absent>";
        return Platform::registryStringText(value.data);
    }
};

// All three FROM_ variables start with the same text, so any other text in the result must come
// from a later source.
const char* const kValueDefaults = "<Value Name='INSTALLDIR' DataType='value'>C:\\Program Files\\Tarvo\\E2E Viewer</Value>"
                                   "<Value Name='FROM_DESCRIPTION' DataType='value'>description</Value>"
                                   "<Value Name='FROM_FILE' DataType='value'>description</Value>"
                                   "<Value Name='FROM_ARGUMENT' DataType='value'>description</Value>";

TEST_F(UnattendedInstallation, ValuesComeFromTheDescriptionThenTheConfigurationFileThenTheVariableOptions) {
    // One key for each variable writes the final values to a file, where a single comparison can
    // check them.
    const std::string ini = "<IniFiles>"
                            "<Add FileName='[INSTALLDIR]\\values.ini' Section='Values' Key='A'>[FROM_DESCRIPTION]</Add>"
                            "<Add FileName='[INSTALLDIR]\\values.ini' Section='Values' Key='B'>[FROM_FILE]</Add>"
                            "<Add FileName='[INSTALLDIR]\\values.ini' Section='Values' Key='C'>[FROM_ARGUMENT]</Add>"
                            "</IniFiles>";
    const std::string installer = buildProduct(product("", ini, kValueDefaults));
    // FROM_DESCRIPTION is left out here on purpose, so its default has to survive the
    // configuration file.
    writeHostFile("drive_c/answers.xml", "<TarvoGroupInstallation><DefValues>"
                                         "<Value Name='FROM_FILE' DataType='value'>file</Value>"
                                         "<Value Name='FROM_ARGUMENT' DataType='value'>file</Value>"
                                         "</DefValues></TarvoGroupInstallation>");
    const Snapshot before = snapshot();
    // -auto is not given: -configFile alone is enough for an unattended run. FROM_ARGUMENT now has
    // a value in all three sources.
    installOk(installer, {"-configFile=C:\\answers.xml", "-VARIABLE_FROM_ARGUMENT=argument"});
    // A is set only by the description, B is overridden by the file, and C goes from description
    // to file to argument, the option having the last word.
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/values.ini"),
              "[Values]\r\nA=description\r\nB=file\r\nC=argument\r\n");
    uninstallBackTo(before);
}

// Wine's firewall objects answer the rules' queries with "not implemented": there the firewall is one that
// cannot be reached, and its actions are tested by the installation they fail.
bool firewallReachable() {
    bool on = false;
    // Only the success of the query counts. A firewall that answers but is switched off is
    // reachable too, so the value of on is not used.
    return Platform::isFirewallServiceOn(on) == 0;
}

// The port names no protocol; the tests look for it under TCP. The application rule points at
// bin\app.exe, so a product using these actions has to install that file as well.
const char* const kFirewallActions = "<Firewall><Port Port='8642'>E2E Viewer</Port>"
                                     "<Application Target='[INSTALLDIR]\\bin\\app.exe'>E2E Viewer app</Application></Firewall>";

TEST_F(UnattendedInstallation, ActionsOfEveryKindAreInstalledAndTakenBackAsRegistered) {
    // Asked once, because the answer decides both what goes into the package and what is checked.
    // Two answers that differed would make the test look for rules it never asked for.
    const bool firewall = firewallReachable();
    const std::string files = "<FileSet Name='Program'><FN Dest='[INSTALLDIR]\\bin' Alias='app'>bin/app.exe</FN>"
                              "<FN Dest='[INSTALLDIR]'>readme.txt</FN></FileSet>";
    // One action of each kind, all built on [INSTALLDIR], so the checks can compare each result
    // with the folder the variable stands for. The firewall part becomes an empty string where the
    // firewall cannot be reached.
    const std::string actions =
        "<Environment><Replace VarName='E2E_HOME'>[INSTALLDIR]</Replace></Environment>"
        "<IniFiles><Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Home'>[INSTALLDIR]</Add></IniFiles>"
        "<Shortcuts><Add Type='File' Dest='[INSTALLDIR]\\links' Target='[INSTALLDIR]\\bin\\app.exe'>App.lnk</Add>"
        "</Shortcuts>" +
        std::string(firewall ? kFirewallActions : "") +
        "<AdditionalInstall><Registry><AddValue Place='HKEY_LOCAL_MACHINE' Path='SOFTWARE\\Tarvo\\E2E Viewer' "
        "Value='InstallPath' Expand='1'>[INSTALLDIR]</AddValue></Registry></AdditionalInstall>";
    const std::string installer = buildProduct(product(files, actions), {{"bin/app.exe", "MZ the viewer"}});
    const Snapshot before = snapshot();
    installOk(installer, {"-auto"});

    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/bin/app.exe"), "MZ the viewer");
    // Only bin/app.exe was passed to buildProduct with its contents; the text of readme.txt comes
    // from the helper.
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/readme.txt"), "read me\n");
    EXPECT_EQ(registryText(Platform::RegistryRoot::LocalMachine, "SOFTWARE\\Tarvo\\E2E Viewer", "InstallPath"), kInstallDir);
    // Windows keeps the machine-wide environment variables under this key. Reading it there shows
    // that the variable was stored for good; the test's own environment would not have picked it
    // up.
    EXPECT_EQ(registryText(Platform::RegistryRoot::LocalMachine,
                           "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", "E2E_HOME"),
              kInstallDir);
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/app.ini"), std::string("[Paths]\r\nHome=") + kInstallDir + "\r\n");
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/links/App.lnk"));
    // Declared outside the if, because the same two flags are asked for again after the
    // uninstallation.
    bool portOpen = false;
    bool appEnabled = false;
    if (firewall) {
        Platform::isFirewallPortOpen(8642, Platform::FirewallProtocol::Tcp, portOpen);
        Platform::isFirewallApplicationEnabled(std::string(kInstallDir) + "\\bin\\app.exe", appEnabled);
        EXPECT_TRUE(portOpen);
        EXPECT_TRUE(appEnabled);
    }

    uninstallBackTo(before);
    if (firewall) {
        // Both flags are still true from the checks above if the rules were installed, so each
        // query has to set its flag back to false. One that left it untouched would fail the test.
        Platform::isFirewallPortOpen(8642, Platform::FirewallProtocol::Tcp, portOpen);
        Platform::isFirewallApplicationEnabled(std::string(kInstallDir) + "\\bin\\app.exe", appEnabled);
        EXPECT_FALSE(portOpen);
        EXPECT_FALSE(appEnabled);
    }
}

#ifdef _WIN32
// The emulated machine's firewall always answers (one switched off is skipped, not failed).
TEST_F(UnattendedInstallation, AFirewallThatCannotBeReachedFailsTheInstallationWhichIsTakenBack) {
    // Where the firewall answers, the rules can be added and the failure this test needs does not
    // occur.
    if (firewallReachable())
        GTEST_SKIP() << "this system's firewall answers";
    // The file gives the installation something to take back and is the target of the application
    // rule.
    const std::string files = "<FileSet Name='Program'><FN Dest='[INSTALLDIR]\\bin' Alias='app'>bin/app.exe</FN></FileSet>";
    const std::string installer = buildProduct(product(files, kFirewallActions), {{"bin/app.exe", "MZ the viewer"}});
    const Snapshot before = snapshot();
    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_NE(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("The automatic installer has encountered an ERROR!\n"));
    // The message names the port rule, which stands first in the description.
    EXPECT_THAT(run.out, HasSubstr("Firewall: FAILED to add E2E Viewer port 8642"));
    EXPECT_FALSE(isRegistered());
    // Compared directly and not through uninstallBackTo, since nothing is registered that could
    // uninstall. The failed run has to clean up by itself.
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}
#endif

TEST_F(UnattendedInstallation, ConditionsChooseTheFilesAndActionsThatAreInstalled) {
    // The variable is put into the condition before the comparison: with PLUGINS at 0 it reads '0'
    // == '1' and the file set is left out, with 1 it reads '1' == '1' and is installed. The Docs
    // set has no condition and goes in both times.
    const std::string files = "<FileSet Name='Plugins' Condition=\"'[PLUGINS]' == '1'\">"
                              "<FN Dest='[INSTALLDIR]\\plugins' Alias='plugin'>plugins/export.dll</FN></FileSet>"
                              "<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>readme.txt</FN></FileSet>";
    const std::string actions = "<IniFiles><Add FileName='[INSTALLDIR]\\app.ini' Section='Plugins' Key='Export' "
                                "Condition=\"'[PLUGINS]' == '1'\">on</Add>"
                                "<Add FileName='[INSTALLDIR]\\app.ini' Section='Main' Key='Docs'>on</Add></IniFiles>";
    // PLUGINS is 1 by default, so the round with 0 also shows that the option takes effect before
    // the conditions are evaluated.
    const std::string defaults = std::string("<Value Name='INSTALLDIR' DataType='value'>") + kInstallDir +
                                 "</Value><Value Name='PLUGINS' DataType='value'>1</Value>";
    const std::string installer =
        buildProduct(product(files, actions, defaults.c_str()), {{"plugins/export.dll", "the plug-in"}});
    // One snapshot serves both rounds, because each round ends by going back to it. Files left
    // from the first would show up in the second.
    const Snapshot before = snapshot();
    for (const char* plugins : {"0", "1"}) {
        SCOPED_TRACE(plugins);
        installOk(installer, {"-auto", std::string("-VARIABLE_PLUGINS=") + plugins});
        // Made a std::string first, since comparing two char pointers with == would compare
        // addresses and not text.
        const bool wanted = std::string(plugins) == "1";
        EXPECT_EQ(hostExists(std::string(kInstallHost) + "/plugins/export.dll"), wanted);
        const std::string ini = readHostFile(std::string(kInstallHost) + "/app.ini");
        // The action without a condition has to be there in both rounds. Without this check, a
        // missing app.ini would pass as a correct result for the round with 0.
        EXPECT_NE(ini.find("[Main]\r\nDocs=on\r\n"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("Export=on") != std::string::npos, wanted) << ini;
        uninstallBackTo(before);
    }
}

TEST_F(UnattendedInstallation, AReplacedFileIsBackedUpAndRestoredByTheUninstallation) {
    const std::string files = "<FileSet Name='Shared'><FN Dest='C:\\ProgramData\\Tarvo' Alias='settings' "
                              "BackupExisting='1'>settings.ini</FN></FileSet>";
    const std::string installer = buildProduct(product(files), {{"settings.ini", "[Viewer]\r\nTheme=dark\r\n"}});
    // Written before the snapshot, so the user's own file is part of the state that the
    // uninstallation must bring back.
    writeHostFile("drive_c/ProgramData/Tarvo/settings.ini", "the user's own settings\r\n");
    const Snapshot before = snapshot();
    installOk(installer, {"-auto"});
    // Shows that the file really was replaced; otherwise the restored text at the end would prove
    // nothing.
    EXPECT_EQ(readHostFile("drive_c/ProgramData/Tarvo/settings.ini"), "[Viewer]\r\nTheme=dark\r\n");
    uninstallBackTo(before);
    // The snapshot covers this already, but here a failure shows the file's text directly.
    EXPECT_EQ(readHostFile("drive_c/ProgramData/Tarvo/settings.ini"), "the user's own settings\r\n");
}

TEST_F(UnattendedInstallation, AnUninstallerThatCannotBeDeletedWhileItRunsGoesAtTheEndAndItsOutcomeReachesTheCaller) {
    const std::string files = "<FileSet Name='Docs'><FN Dest='[INSTALLDIR]\\docs'>readme.txt</FN></FileSet>";
    const std::string installer = buildProduct(product(files), {{"readme.txt", "read me\r\n"}});
#ifndef _WIN32
    // As Windows does: the registered uninstaller cannot be deleted while it waits for its copy, nor the
    // copy while it runs.
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kRunningImagesLocked, true), 0u);
#endif
    // Not const, unlike in the other tests, because an entry is taken out of it further down.
    Snapshot before = snapshot();
    installOk(installer, {"-auto"});

    // The steps of uninstallBackTo are written out here, because the two snapshots cannot be
    // compared until machine.settings is out of both.
    const Result run = uninstallAsRegistered();
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_FALSE(isRegistered());
    // The whole folder has to be gone by the time the command returns, including the uninstaller
    // that could not be deleted while it ran.
    EXPECT_FALSE(hostExists(kInstallHost)) << run.out;
    Snapshot after = snapshot();
    // Removed from both sides: an entry left in only one of them would count as a difference of
    // its own.
    before.files.erase("machine.settings");
    after.files.erase("machine.settings");
    EXPECT_TRUE(after == before) << difference(before, after);

    // A failure reaches the caller too: a file of the product is held open.
    installOk(installer, {"-auto"});
#ifdef _WIN32
    // The runtime opens the file without sharing it for deletion, so Windows refuses to delete it
    // while the stream is open. The stream has to stay in scope until the uninstallation has
    // ended.
    std::ifstream held(host(std::string(kInstallHost) + "/docs/readme.txt"));
    ASSERT_TRUE(held.is_open());
#else
    // An open stream does not stop a deletion on other systems, so the emulated machine is told to
    // treat the path as locked.
    ASSERT_EQ(machine_->lockPath(std::string(kInstallDir) + "\\docs\\readme.txt"), 0u);
#endif
    const Result failed = uninstallAsRegistered();
    EXPECT_NE(failed.code, 0) << failed.out << failed.err;
    // The code alone would not say which file was at fault; the full path has to reach the
    // caller's output too.
    EXPECT_THAT(failed.out, HasSubstr("FAILED to delete C:\\Program Files\\Tarvo\\E2E Viewer\\docs\\readme.txt"));
}

TEST_F(UnattendedInstallation, ADescriptionWithoutDefaultValuesIsRefusedBeforeAnythingIsInstalled) {
    // The packer refuses it too; packed anyway, the installer still refuses it.
    const std::string installer = buildProduct(product("<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>readme.txt</FN>"
                                                       "</FileSet>",
                                                       "", nullptr),
                                               {}, false);
    // Taken after the build, so the packed installer is in both snapshots and does not count as a
    // change.
    const Snapshot before = snapshot();
    // INSTALLDIR is given on the command line, so the refusal cannot come from a missing target
    // folder but only from the description without defaults.
    const Result run = runInstaller({"-auto", std::string("-VARIABLE_INSTALLDIR=") + kInstallDir}, installer);
    EXPECT_EQ(run.code, 255) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("[Tarvo Group Installer Error]\nExctacting information for installation failed.\n"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("successful")));
    EXPECT_FALSE(isRegistered());
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(UnattendedInstallation, AFailedInstallationIsReportedAsFailedAndLeavesTheMachineAsItWas) {
    const std::string installer =
        buildProduct(product("<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>readme.txt</FN></FileSet>"));
    // A file where the installation's folder has to go.
    writeHostFile("drive_c/Program Files/Tarvo/E2E Viewer", "in the way");
    // The file in the way is already in this snapshot, so a failed installation has to leave it
    // untouched as well.
    const Snapshot before = snapshot();
    // The folder cannot be created where a file of the same name stands, so the run fails during
    // the installation itself and not while it reads the package.
    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_NE(run.code, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("The automatic installer has encountered an ERROR!\n"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("successful")));
    EXPECT_FALSE(isRegistered());
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(UnattendedInstallation, ADescriptionThatDoesNotParseEndsTheRunBeforeAnythingIsInstalled) {
    // installer-pack refuses such a description; the package is built without it.
    Pack::PackManifest manifest;
    Pack::PackEntry description;
    description.alias = "install.xml";
    // FileSet and FileSets are both still open when the outer element closes, so this is not
    // well-formed XML and any parser has to reject it.
    const std::string text = "<TarvoGroupInstallation><FileSets><FileSet Name='Docs'></TarvoGroupInstallation>";
    description.data.assign(text.begin(), text.end());
    description.blob = Pack::BlobKind::Header;
    manifest.entries.push_back(description);
    // The plain installer program is the front part of the package. Binary mode keeps the bytes as
    // they are; text mode on Windows would translate line endings.
    std::ifstream stubFile(INSTALLER_PROGRAM, std::ios::binary);
    // The extra parentheses round the first argument are needed: without them the line would
    // declare a function named stub instead of filling a vector.
    const std::vector<uint8_t> stub((std::istreambuf_iterator<char>(stubFile)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(Pack::buildInstaller(stub, manifest, bytes, error)) << error;
    writeHostFile("drive_c/build/broken.exe", std::string(bytes.begin(), bytes.end()));
    // A newly written file is not executable on POSIX systems, so the run could not start it
    // without this.
    std::filesystem::permissions(host("drive_c/build/broken.exe"), std::filesystem::perms::owner_all);
    const Snapshot before = snapshot();
    // This is the file written above, named as the machine sees it: drive_c/build is C:\build.
    const Result run = runInstaller({"-auto"}, "C:\\build\\broken.exe");
    EXPECT_EQ(run.code, 255) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("[Tarvo Group Installer Error]\n"));
    EXPECT_THAT(run.out, HasSubstr("Failed parsing the installation file!"));
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace

TEST_F(UnattendedInstallation, ADamagedLargeInstallerEndsWithTheChecksumMessageBeforeAnythingIsInstalled) {
    // Large enough that the checksum pass is still running when the unattended flow reaches the copy.
    std::string large(48 << 20, '\0');
    // The fixed seed gives the same bytes in each run. Noise of this kind hardly compresses, so
    // the package stays about as large as its 48 MiB of data; a block of zeros would shrink to
    // almost nothing.
    uint32_t seed = 17;
    for (char& c : large) {
        // The arithmetic is unsigned and wraps at 32 bits, which is well defined. The first step
        // gives 17 * 1664525 + 1013904223 = 1042201148.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after a few steps.
        // For the first value, 1042201148 >> 24 is 62, so the data starts with the byte 0x3E.
        c = char(seed >> 24);
    }
    const std::string installer =
        buildProduct(product("<FileSet Name='Data'><FN Dest='[INSTALLDIR]'>large.bin</FN></FileSet>"),
                     {{"large.bin", large}});
    std::string bytes = readHostFile("drive_c/build/product.exe");
    // Searched from the end, where the trailer stands; an earlier match in the program or the data
    // would be the wrong place.
    const std::size_t trailer = bytes.rfind("v3sum: ");
    ASSERT_NE(trailer, std::string::npos);
    // Only the stored digest changes and the packed data stays intact, so the copy could run to
    // its end. The checksum is the only thing that can stop this installation.
    bytes[trailer + 7] = char(bytes[trailer + 7] ^ 0x5A);  // the first byte of the stored digest
    writeHostFile("drive_c/build/product.exe", bytes);
    const Snapshot before = snapshot();
    const Result run = runInstaller({"-auto"}, installer);
    // The same code and message as without -auto, even though the unattended flow is already under
    // way while the check runs.
    EXPECT_EQ(run.code, 253) << run.out << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("The checksum of the installation does not match. This could indicate a broken download."));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("successful")));
    EXPECT_FALSE(isRegistered());
    // Equal snapshots mean that anything the flow had begun before the checksum failed is gone
    // again.
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}
