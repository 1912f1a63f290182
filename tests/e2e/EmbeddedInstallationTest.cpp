// A product that carries an add-on as an embedded installation: the add-on packed first onto the
// installer program, named by the product's InstallationBinary and installed by its EmbeddedInstall
// step, unattended, and registered on its own; then both uninstalled through the commands they registered.
#include "tests/e2e/ProductRun.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class EmbeddedInstallation : public ProductRun {};

TEST_F(EmbeddedInstallation, TheAddOnIsInstalledByTheProductsStep) {
    // The add-on: an installation of its own, with its uninstaller and its registration.
    const std::string addon = "<TarvoGroupInstallation><ProductDesc><Fullname>E2E Add-on</Fullname>"
                              "<MajorVersion>1</MajorVersion><MinorVersion>0</MinorVersion></ProductDesc>"
                              "<Installation><Uninstall>"
                              "<InstallLogFile>[ADDONDIR]\\uninstall\\install.log</InstallLogFile>"
                              "<InstallBackupFile>[ADDONDIR]\\uninstall\\backup.dat</InstallBackupFile>"
                              "<UninstallCmd>[ADDONDIR]\\uninstall\\setup.exe</UninstallCmd>"
                              "<UninstallXmlFile>[ADDONDIR]\\uninstall\\install.xml</UninstallXmlFile>"
                              "</Uninstall></Installation>"
                              "<DefValues><Value Name='ADDONDIR' DataType='value'>C:\\Program Files\\Tarvo\\E2E Add-on"
                              "</Value></DefValues><FileSets><FileSet Name='Addon'><FN Dest='[ADDONDIR]'>addon.dll</FN>"
                              "<FN Dest='[ADDONDIR]\\uninstall'>install.xml</FN>"
                              "<FN Dest='[ADDONDIR]\\uninstall' Alias='uninstaller'>setup.exe</FN></FileSet></FileSets>"
                              "<Dialogs><Welcome/><Finish Special='Finish'/></Dialogs>"
                              "<UninstallDialogs><Welcome/><CopyProgress Special='Busy;AutoNext'/>"
                              "<UnregisterApplication Special='AutoNext'/><Finish Special='Finish'/></UninstallDialogs>"
                              "</TarvoGroupInstallation>";
    writeHostFile("drive_c/build/addon/install.xml", addon);
    writeHostFile("drive_c/build/addon/addon.dll", "the add-on");
    std::filesystem::copy_file(INSTALLER_PROGRAM, host("drive_c/build/addon/setup.exe"));
    const Result packed = pack({"build", "--stub", onDriveZ(INSTALLER_PROGRAM), "--description",
                                "C:\\build\\addon\\install.xml", "--output", "C:\\build\\addon-setup.exe"});
    ASSERT_EQ(packed.code, 0) << packed.out << packed.err;

    std::string xml = product("<FileSet Name='Docs'><FN Dest='[INSTALLDIR]'>readme.txt</FN></FileSet>",
                              "<InstallationBinary Alias='addon'>addon-setup.exe</InstallationBinary>");
    const std::string step = "<EmbeddedInstall Special='Busy;AutoNext' InstallerAlias='addon'/>";
    xml.insert(xml.find("<RegisterApplication"), step);
    const std::string installer = buildProduct(xml);
    const Snapshot before = snapshot();

    const Result run = runInstaller({"-auto"}, installer);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Automatic installation was successful!\n"));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/readme.txt"), "read me\n");
    EXPECT_EQ(readHostFile("drive_c/Program Files/Tarvo/E2E Add-on/addon.dll"), "the add-on");

    EXPECT_TRUE(isRegistered("E2E Add-on"));

    // Each is registered on its own, and uninstalled on its own.
    for (const char* registered : {"E2E Add-on", kProduct}) {
        const Result removed = uninstallAsRegistered(registered);
        EXPECT_EQ(removed.code, 0) << registered << "\n" << removed.out << removed.err;
        EXPECT_FALSE(isRegistered(registered));
    }
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
