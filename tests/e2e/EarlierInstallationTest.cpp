// A product installed over an earlier installation of itself: the new version's installation uninstalls
// the earlier one first, wherever it was installed, so that one installation of the new version is left,
// registered once, whose uninstallation leaves the machine as it was before both.
#include "tests/e2e/ProductRun.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class EarlierInstallation : public ProductRun {
protected:
    // The product with the control variables in which the installer reports an earlier installation.
    static std::string reporting(const std::string& fileSets) {
        std::string xml = product(fileSets);
        const std::string control = "<InstallError>INSTALL_ERROR</InstallError>";
        xml.replace(xml.find(control), control.size(),
                    control + "<PreviousInstallation>PREVIOUS_INSTALLATION</PreviousInstallation>"
                              "<ShouldUninstall>SHOULD_UNINSTALL</ShouldUninstall>");
        return xml;
    }
};

TEST_F(EarlierInstallation, TheNewVersionUninstallsTheEarlierOneFirst) {
    const Snapshot before = snapshot();
    const std::string chosen = "drive_c/Tools/E2E Viewer";
    const std::string first = buildProduct(reporting("<FileSet Name='Program'><FN Dest='[INSTALLDIR]'>version.txt</FN>"
                                                   "<FN Dest='[INSTALLDIR]'>old.txt</FN></FileSet>"),
                                           {{"version.txt", "version 1\n"}, {"old.txt", "only in version 1\n"}});
    const Result one = runInstaller({"-auto", "-VARIABLE_INSTALLDIR=C:\\Tools\\E2E Viewer"}, first);
    ASSERT_EQ(one.code, 0) << one.out << one.err;
    ASSERT_EQ(readHostFile(chosen + "/old.txt"), "only in version 1\n");

    std::filesystem::remove_all(host("drive_c/build"));
    const std::string second = buildProduct(reporting("<FileSet Name='Program'><FN Dest='[INSTALLDIR]'>version.txt</FN>"
                                                    "<FN Dest='[INSTALLDIR]'>new.txt</FN></FileSet>"),
                                            {{"version.txt", "version 2\n"}, {"new.txt", "only in version 2\n"}});
    const Result two = runInstaller({"-auto"}, second);
    EXPECT_EQ(two.code, 0) << two.out << two.err;
    EXPECT_THAT(two.out, HasSubstr("Automatic installation was successful!\n"));
    // The earlier installation's folder is gone; the new version lies in its own default folder.
    EXPECT_FALSE(hostExists(chosen));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/version.txt"), "version 2\n");
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/new.txt"), "only in version 2\n");
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/old.txt"));
    EXPECT_TRUE(isRegistered());

    const Result removed = uninstallAsRegistered();
    EXPECT_EQ(removed.code, 0) << removed.out << removed.err;
    EXPECT_FALSE(isRegistered());
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
