/*
 * Checks the getters for product, uninstall and abort texts by parsing small XML descriptions
 * straight into an installer, with no package or file involved. Each test calls parse first, sets
 * the variables that its texts refer to, and then queries; bracketed names are replaced with the
 * variables' current values at the time of the query. The getters fill a buffer of the caller's
 * and return 0 or -1, and the tests check both, since some failures still leave text behind.
 */
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/InstallerTestSupport.h"

namespace {

// A raw string, so the backslashes in the paths reach the parser as they stand. It has Cancel and
// AbortBusy but no AbortInstall, and neither a backup file nor an uninstall XML file, which the
// tests of missing texts rely on.
constexpr const char* kDirect = R"(<TarvoGroupInstallation>
  <ProductDesc>
    <Fullname>Viewer</Fullname><MajorVersion>3</MajorVersion><MinorVersion>1</MinorVersion>
    <Website>https://example.com</Website><Supportemail>help@example.com</Supportemail>
    <InstallHelpURL>https://example.com/help</InstallHelpURL>
    <AbortMessages>
      <Cancel>Cancel [APP]?</Cancel>
      <AbortBusy Skip="'[QUIET]' == '1'">Busy</AbortBusy>
    </AbortMessages>
  </ProductDesc>
  <Installation><Uninstall>
    <InstallLogFile>[APPDIR]\install.log</InstallLogFile>
    <UninstallCmd>[APPDIR]\setup.exe -uninstall</UninstallCmd>
  </Uninstall></Installation>
</TarvoGroupInstallation>)";

class InstallerProduct : public ::testing::Test {
protected:
    void parse(const char* xml) {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.description().parseTextStrict(error, xml, -1, PXML::kAllChecks), nullptr);
    }

    // Takes the getter as a member pointer so that all of them share one check. The buffer starts
    // with a known text: an expected empty result therefore proves that the getter cleared it.
    // size may be smaller than the real buffer, to try out truncation.
    std::string query(int32_t (Installer::*get)(char*, int32_t), int32_t size, int32_t expected) {
        char buffer[256] = "untouched";
        EXPECT_EQ((installer.*get)(buffer, size), expected);
        return buffer;
    }

    TestInstaller installer;
};

TEST_F(InstallerProduct, ProductTextsUnderTheRoot) {
    parse(kDirect);
    EXPECT_EQ(query(&Installer::getProductName, 256, 0), "Viewer");
    EXPECT_EQ(query(&Installer::getMajorVersion, 256, 0), "3");
    EXPECT_EQ(query(&Installer::getFullVersion, 256, 0), "3.1");
    EXPECT_EQ(query(&Installer::getWebsite, 256, 0), "https://example.com");
    EXPECT_EQ(query(&Installer::getSupportEmail, 256, 0), "help@example.com");
    EXPECT_EQ(query(&Installer::getInstallHelpURL, 256, 0), "https://example.com/help");
    EXPECT_EQ(query(&Installer::getProductTitle, 256, 0), "Viewer - ver. 3.1");
    EXPECT_EQ(installer.getProductFullName(nullptr, 10), -1);
    // The copy is given one byte less than the buffer: at most size - 2 characters arrive.
    EXPECT_EQ(query(&Installer::getProductName, 5, 0), "Vie");
    // With room for the terminator alone the result is empty, yet the call still returns 0:
    // shortening is not reported as a failure.
    EXPECT_EQ(query(&Installer::getProductName, 1, 0), "");
}

TEST_F(InstallerProduct, AProductDescriptionWrappedInDescHasNoFullVersion) {
    parse("<TarvoGroupInstallation><Desc><ProductDesc><Fullname>Viewer</Fullname><MajorVersion>3</MajorVersion>"
          "<MinorVersion>1</MinorVersion></ProductDesc></Desc></TarvoGroupInstallation>");
    EXPECT_EQ(query(&Installer::getProductName, 256, 0), "Viewer");
    EXPECT_EQ(query(&Installer::getMajorVersion, 256, 0), "3");
    // Name and major version are found inside the Desc wrapper, but the full version is not. The
    // title then consists of the name alone, without the version part.
    EXPECT_EQ(query(&Installer::getFullVersion, 256, -1), "");
    EXPECT_EQ(query(&Installer::getProductTitle, 256, 0), "Viewer");
}

TEST_F(InstallerProduct, FullVersionNeedsMajorAndMinor) {
    parse("<TarvoGroupInstallation><ProductDesc><MajorVersion>3</MajorVersion></ProductDesc></TarvoGroupInstallation>");
    // The major version and the dot are already in the buffer when the minor version turns out to
    // be missing. A caller has to look at the return value, as the text is not emptied.
    EXPECT_EQ(query(&Installer::getFullVersion, 256, -1), "3.");
    EXPECT_EQ(query(&Installer::getProductName, 256, -1), "");
    EXPECT_EQ(query(&Installer::getProductTitle, 256, -1), "Unknown title");
    // The fallback title uses the buffer fully: size 8 holds the seven letters and the terminator,
    // whereas a product name read with size 5 gets only three characters.
    EXPECT_EQ(query(&Installer::getProductTitle, 8, -1), "Unknown");
    EXPECT_EQ(installer.readProductDesc(), 0);
}

TEST_F(InstallerProduct, ATitleIsExpanded) {
    parse("<TarvoGroupInstallation><Desc><ProductDesc><Fullname>Viewer</Fullname><Title>[APP] Setup</Title>"
          "</ProductDesc></Desc></TarvoGroupInstallation>");
    installer.getVariableManager()->setValue("APP", "Sample");
    // A Title element takes the place of the title composed from name and version, and [APP] in it
    // becomes Sample.
    EXPECT_EQ(query(&Installer::getProductTitle, 256, 0), "Sample Setup");
    EXPECT_EQ(installer.getTitle(nullptr, 4), -1);
}

TEST_F(InstallerProduct, UninstallTextsAreExpanded) {
    parse(kDirect);
    installer.getVariableManager()->setValue("APPDIR", "C:\\Viewer");
    EXPECT_EQ(query(&Installer::getInstallLogFile, 256, 0), "C:\\Viewer\\install.log");
    EXPECT_EQ(query(&Installer::getUninstallCmd, 256, 0), "C:\\Viewer\\setup.exe -uninstall");
    // A text that the description lacks gives -1 and an emptied buffer.
    EXPECT_EQ(query(&Installer::getInstallBackupFile, 256, -1), "");
    EXPECT_EQ(query(&Installer::getUninstallXmlFile, 256, -1), "");
}

TEST_F(InstallerProduct, AbortMessagesByKind) {
    parse(kDirect);
    installer.getVariableManager()->setValue("APP", "Viewer");
    installer.getVariableManager()->setValue("QUIET", "1");
    // Starts at a value that is neither 0 nor 1, so the check below shows that the call wrote it.
    int32_t skip = 7;
    PString* message = installer.getAbortMessage(0, skip);
    EXPECT_STREQ(PString::text(message), "Cancel Viewer?");
    EXPECT_EQ(skip, 0);
    PString::release(message);

    // The second form replaces the caller's message. Kind 5 is AbortBusy, whose Skip condition
    // becomes '1' == '1' once QUIET is expanded, so skip is 1; the text is delivered all the same.
    installer.getAbortMessage(message, 5, skip);
    EXPECT_STREQ(PString::text(message), "Busy");
    EXPECT_EQ(skip, 1);

    installer.getAbortMessage(message, 1, skip); // no AbortInstall
    // A kind without a message resets the pointer to null and skip to 0, so nothing of the
    // previous answer remains and there is nothing left to release.
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(skip, 0);
    EXPECT_EQ(installer.readProductDesc(), 0);
}

TEST_F(InstallerProduct, ADescriptionWithoutProductDescIsRefused) {
    parse("<TarvoGroupInstallation><FileSets/></TarvoGroupInstallation>");
    // A missing ProductDesc is refused, whereas one that merely lacks a name is accepted in
    // FullVersionNeedsMajorAndMinor.
    EXPECT_EQ(installer.readProductDesc(), -1);
}

} // namespace
