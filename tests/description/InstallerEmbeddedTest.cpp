/*
 * Checks how a host installer sets up the installations embedded in its package. Most tests put
 * InstallationBinary elements into the sample's description, write the package, open it, load its
 * data and then initialise the children, stopping at the first error. The others open the sample
 * as it is and look at what a child takes over from its host, how the host reaches the child's
 * variables, and how installing by alias fails.
 */
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/InstallerTestSupport.h"

namespace {

// Keeps the sample's package content and exchanges the description alone, so that a test varies
// the declarations while the set of embedded binaries stays the same.
class InstallerEmbedded : public InstallerPackageFixture {
protected:
    // The sample's package with a description that declares the given InstallationBinary elements.
    KUtils::ErrorRecord* initWith(TestInstaller& installer, const std::string& binaries) {
        Pack::PackManifest manifest = SampleFiles::sampleManifest();
        SampleFiles::replaceDescription(
            manifest, "<TarvoGroupInstallation><ProductDesc><Fullname>Host</Fullname></ProductDesc>" + binaries +
                          "</TarvoGroupInstallation>");
        // The order is fixed: data can be loaded only from an opened package, and the short
        // circuit skips loading when opening failed. A null result from this helper therefore
        // means that all three steps passed.
        if (openPackage(installer, writeInstaller(manifest)) || installer.loadPackageData(error_))
            return error_;
        return installer.initEmbeddedInstallations(error_);
    }

    // Uses a fresh installer for each call, so children of one case cannot count in the next. It
    // returns the text by value, which lets the next call release error_; an empty string means
    // that the initialisation succeeded.
    std::string failureOf(bool machineWide, const std::string& binaries) {
        TestInstaller installer(machineWide);
        // error_ belongs to the fixture and may still hold the failure of the case before.
        KUtils::releaseError(error_);
        if (!initWith(installer, binaries))
            return "";
        return errorText();
    }
};

TEST_F(InstallerEmbedded, ElevationFollowsTheConditionAndTheHost) {
    struct Case {
        bool hostMachineWide;
        const char* element;
        bool childMachineWide;
    };
    // An empty WithElevatedPrivileges counts as true, as the second case shows, while a condition
    // that evaluates to false leaves the child without privileges under a privileged host. In the
    // last case attribute names match in any case, and of ALIAS and alias the later one, "addon",
    // wins.
    for (const Case& c : {Case{false, R"(<InstallationBinary Alias="addon">a.exe</InstallationBinary>)", false},
                          Case{true, R"(<InstallationBinary Alias="addon" WithElevatedPrivileges="">a.exe</InstallationBinary>)", true},
                          Case{true, R"(<InstallationBinary Alias="addon" WithElevatedPrivileges="'1' == '0'">a.exe</InstallationBinary>)", false},
                          Case{true, R"(<InstallationBinary ALIAS="nothing" alias="addon" withelevatedprivileges="1">a.exe</InstallationBinary>)", true}}) {
        // Names the element in a failure message, since the cases share the same assertions.
        SCOPED_TRACE(c.element);
        TestInstaller installer(c.hostMachineWide);
        KUtils::releaseError(error_);
        ASSERT_EQ(initWith(installer, c.element), nullptr) << errorText();
        ASSERT_EQ(installer.embeddedInstallationCount(), 1);
        EXPECT_EQ(installer.embeddedInstallation(0)->isMachineWide(), c.childMachineWide);
        EXPECT_STREQ(PString::text(installer.embeddedInstallation(0)->installationName()), "addon");
    }
}

TEST_F(InstallerEmbedded, DeclarationsThatCannotBeInstalledFail) {
    // Pairs a declaration and its kind of host with the message expected after the common prefix.
    struct Case {
        bool hostMachineWide;
        const char* element;
        const char* message;
    };
    const std::string prefix = "[Installer::initEmbeddedInstallations] -1: ";
    // The first two ask for privileges that the host lacks, the second with the attribute name in
    // capitals. The other three run under a privileged host, so that only the missing file name,
    // the empty alias or the alias unknown to the package can be the cause.
    for (const Case& c :
         {Case{false, R"(<InstallationBinary Alias="addon" WithElevatedPrivileges="'1' == '1'">a.exe</InstallationBinary>)",
               "An embedded installation could not be with elevated privileges if the host installer is without privileges"},
          Case{false, R"(<InstallationBinary Alias="addon" WITHELEVATEDPRIVILEGES="1">a.exe</InstallationBinary>)",
               "An embedded installation could not be with elevated privileges if the host installer is without privileges"},
          Case{true, R"(<InstallationBinary Alias="addon"></InstallationBinary>)",
               "A tag \"InstallationBinary\" has unspecified file name of the installation binary"},
          Case{true, R"(<InstallationBinary Alias="">a.exe</InstallationBinary>)",
               "A tag \"InstallationBinary\" has unspecified alias of installation"},
          Case{true, R"(<InstallationBinary Alias="tools">t.exe</InstallationBinary>)",
               "Embedded installation with alias \"tools\" does not exist in the provided binary image file"}}) {
        EXPECT_EQ(failureOf(c.hostMachineWide, c.element), prefix + c.message) << c.element;
    }
}

TEST_F(InstallerEmbedded, AnInstallationInitialisedBeforeAFailingOneStays) {
    TestInstaller installer(true);
    EXPECT_NE(initWith(installer, R"(<InstallationBinary Alias="addon">a.exe</InstallationBinary>
                                     <InstallationBinary Alias="tools">t.exe</InstallationBinary>)"),
              nullptr);
    // An error does not undo earlier work: "addon" comes first in the document and stays usable,
    // so a caller must not take a failure to mean that there are no children.
    EXPECT_EQ(installer.embeddedInstallationCount(), 1);
    EXPECT_EQ(installer.findEmbeddedInstallation("addon"), 0);
    // The search gives an index, and -1 for an alias without an initialised child.
    EXPECT_EQ(installer.findEmbeddedInstallation("tools"), -1);
}

TEST_F(InstallerEmbedded, TheChildIsInitialisedWithTheHostsSettings) {
    TestInstaller installer;
    CapturingConsole log;
    // Sink and mode are set before the sample is opened, because the child is initialised during
    // the opening and takes them from its host then.
    installer.setLogSink(&log, 1);
    installer.setGuiMode(1);
    ASSERT_TRUE(openSample(installer)) << errorText();
    Installer* addon = installer.embeddedInstallation(0);
    ASSERT_NE(addon, nullptr);
    EXPECT_EQ(addon->getLogSink(), &log);
    // The child has no file of its own: it reads the host's file, from an offset that lies beyond
    // the start of the host's package.
    EXPECT_STREQ(addon->installerFile(), "C:\\Setup\\setup.exe");
    EXPECT_GT(addon->packageOffset(), installer.packageOffset());
    // Lines of the child carry its installation name, which stands after the severity: "WARNING:
    // addon: ...".
    for (const char* line : {"addon: Start initializing installer", "addon: Getting product description",
                             "addon: Getting file sets", "addon: Getting control variables names",
                             "WARNING: addon: There are no control variable names provided in the installation xml!",
                             "addon: Initializing default values", "addon: End initializing embedded installer"})
        EXPECT_TRUE(log.has(line)) << line;

    // The host's variables reach the child's by its installation name.
    addon->getVariableManager()->setValue("ADDONDIR", "C:\\Addon");
    char value[64] = "";
    // The part before the slash selects the child and the rest is the variable's name there. The
    // separate result code tells the caller that the value is not the host's own.
    EXPECT_EQ(installer.getVariableManager()->getValue("addon/ADDONDIR", value, sizeof value), kVariableFoundEmbedded);
    EXPECT_STREQ(value, "C:\\Addon");
}

TEST_F(InstallerEmbedded, InstallingNeedsAKnownAliasAndTheActions) {
    TestInstaller installer;
    ASSERT_TRUE(openSample(installer)) << errorText();
    EXPECT_NE(installer.installEmbedded(error_, "tools", nullptr), nullptr);
    EXPECT_EQ(errorText(), "[Installer::installEmbedded] -1: Could not find embedded installer with alias \"tools\"");
    // Released before the next call, which stores its own error in the same place.
    KUtils::releaseError(error_);
    // The engine alone has no installation routine.
    EXPECT_NE(installer.installEmbedded(error_, "addon", nullptr), nullptr);
    EXPECT_EQ(errorText(), "[Installer::installEmbedded] -1: Problem with installing \"addon\"");
}

} // namespace
