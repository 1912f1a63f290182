/*
 * Reads uninstall entries that the tests plant by hand, which covers cases the registration itself
 * would not write. The fixture has one machine-wide and one per-user installer with the same
 * product name, so a test can ask both about the same registry and compare the root each one uses.
 * Entries differ in root, registry view, publisher and command, and the lookups must pick out the
 * right ones. Several calls go through the base class to show that it reaches the same behaviour.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actions/RegistryTestMachine.h"

namespace {

// Ends in a backslash, so an entry's name can be appended directly to form its key.
const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::vector<std::string> texts(const PStringArray& list) {
    std::vector<std::string> result;
    for (const PString* item : list)
        result.push_back(PString::text(item));
    return result;
}

} // namespace

class WiniUninstallRegistry : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        // Both installers need a product name, because a null name in the lookups stands for it.
        // Without the description those calls would find nothing.
        for (Wini* installer : {&machineWide_, &perUser_}) {
            KUtils::ErrorRecord* error = nullptr;
            ASSERT_EQ(installer->description().parseTextStrict(
                          error,
                          "<TarvoGroupInstallation><ProductDesc><Fullname>Product 2</Fullname></ProductDesc>"
                          "</TarvoGroupInstallation>",
                          -1, PXML::kAllChecks),
                      nullptr);
        }
    }

    // An empty publisher or uninstall text leaves that value out of the key instead of writing an
    // empty one. The key and its DisplayName are the same text.
    void registerEntry(Root root, const std::string& name, const std::string& publisher,
                       const std::string& uninstall = "", View view = View::Default) {
        setString(root, kUninstall + name, "DisplayName", name, view);
        if (!publisher.empty())
            setString(root, kUninstall + name, "Publisher", publisher, view);
        if (!uninstall.empty())
            setString(root, kUninstall + name, "UninstallString", uninstall, view);
    }

    Wini machineWide_{0, 0, 0, true};
    Wini perUser_{0, 0, 0, false};
};

TEST_F(WiniUninstallRegistry, AnEntryIsFoundUnderTheRootOfTheMachineWideFlag) {
    registerEntry(Root::LocalMachine, "Product 2", "Tarvo Software Ltd");
    registerEntry(Root::CurrentUser, "User Tool", "Tarvo Software Ltd");
    // This entry exists only in the 32-bit view, so a lookup finds it only when asked for that
    // view.
    registerEntry(Root::LocalMachine, "Old Tool", "Other Maker", "", View::Wow32);

    EXPECT_TRUE(machineWide_.hasUninstallEntry("Product 2", false));
    EXPECT_TRUE(machineWide_.hasUninstallEntry("product 2", false)); // key names ignore case
    EXPECT_TRUE(machineWide_.hasUninstallEntry(nullptr, false));     // this product
    EXPECT_FALSE(machineWide_.hasUninstallEntry("User Tool", false));
    // An empty name is not the same as null: null means this product, while "" matches no entry.
    EXPECT_FALSE(machineWide_.hasUninstallEntry("", false));
    EXPECT_FALSE(machineWide_.hasUninstallEntry("Old Tool", false));
    EXPECT_TRUE(machineWide_.hasUninstallEntry("Old Tool", true));
    EXPECT_TRUE(perUser_.hasUninstallEntry("User Tool", false));
    // "Product 2" is registered under the machine root alone, and the per-user installer does not
    // look there for an entry.
    EXPECT_FALSE(perUser_.hasUninstallEntry(nullptr, false));

    // The installer's registry flags: bit 0 selects the 32-bit view.
    Installer& engine = machineWide_;
    // 3 has bit 0 set and reaches the 32-bit view; 2 has it clear and looks in the default one,
    // where "Old Tool" is missing.
    EXPECT_TRUE(engine.isApplicationRegistered("Old Tool", 3));
    EXPECT_FALSE(engine.isApplicationRegistered("Old Tool", 2));
    EXPECT_TRUE(engine.isApplicationRegistered(nullptr, 0));
}

TEST_F(WiniUninstallRegistry, TheProductNameMissingMeansNoEntry) {
    Wini unnamed(true);
    // The entry is there with a usable command, so the two refusals below come from the missing
    // product name alone.
    registerEntry(Root::LocalMachine, "Product 2", "Tarvo Software Ltd",
                  "\"C:\\u.exe\" -uninstall=\"C:\\log\"");
    char text[64];
    EXPECT_FALSE(unnamed.hasUninstallEntry(nullptr, false));
    EXPECT_FALSE(unnamed.getUninstallString(nullptr, text, sizeof text, false));
}

TEST_F(WiniUninstallRegistry, FindsAndCountsThePublishersEntries) {
    registerEntry(Root::LocalMachine, "Tarvo Studio 2021", "Tarvo Software Ltd");
    registerEntry(Root::LocalMachine, "Tarvo Studio 2023", "Tarvo Software Ltd");
    registerEntry(Root::LocalMachine, "Tarvo Viewer", "Tarvo Software Ltd");
    registerEntry(Root::LocalMachine, "Other Studio", "Other Maker");
    registerEntry(Root::LocalMachine, "Lowercase", "tarvo software ltd");
    registerEntry(Root::CurrentUser, "Tarvo User Studio", "Tarvo Software Ltd");
    registerEntry(Root::LocalMachine, "Tarvo Studio 32", "Tarvo Software Ltd", "", View::Wow32);

    // Counts Studio 2021, Studio 2023 and Viewer. The others drop out for another maker, a
    // publisher in different case, the user's root and the 32-bit view.
    EXPECT_EQ(machineWide_.countPublisherApplications(), 3);
    EXPECT_EQ(static_cast<Installer&>(machineWide_).countMakerInstallations(), 3);
    EXPECT_EQ(perUser_.countPublisherApplications(), 1);

    PStringArray names(8);
    // The return value is the number of matches and the array receives their names. "Tarvo Viewer"
    // has the right publisher but lacks "Studio".
    EXPECT_EQ(machineWide_.findRegisteredApplications(&names, "Studio", "Tarvo Software Ltd", 0), 2);
    EXPECT_EQ(texts(names), (std::vector<std::string>{"Tarvo Studio 2021", "Tarvo Studio 2023"}));
    // The filter is case-sensitive; an empty one takes every name.
    EXPECT_EQ(machineWide_.findRegisteredApplications(nullptr, "studio", "Tarvo Software Ltd", 0), 0);
    EXPECT_EQ(machineWide_.findRegisteredApplications(nullptr, "", "Tarvo Software Ltd", 0), 3);
    // The last argument 1 selects the 32-bit view, where "Tarvo Studio 32" is the only entry.
    EXPECT_EQ(machineWide_.findRegisteredApplications(nullptr, "Studio", "Tarvo Software Ltd", 1), 1);
    // A null publisher matches nothing; it does not mean any publisher.
    EXPECT_EQ(machineWide_.findRegisteredApplications(&names, "Studio", nullptr, 0), 0);
}

TEST_F(WiniUninstallRegistry, AMachineWideInstallerFindsAnUninstallStringOfTheUserToo) {
    registerEntry(Root::CurrentUser, "User Tool", "Tarvo Software Ltd", "\"C:\\User\\u.exe\"");
    registerEntry(Root::LocalMachine, "Both", "Tarvo Software Ltd", "machine");
    registerEntry(Root::CurrentUser, "Both", "Tarvo Software Ltd", "user");
    char text[64];
    // The machine root has no such entry, so the search goes on to the user's root. "Both" below
    // shows the order: the machine's command wins when both roots have one.
    EXPECT_TRUE(machineWide_.getUninstallString("User Tool", text, sizeof text, false));
    EXPECT_STREQ(text, "\"C:\\User\\u.exe\"");
    EXPECT_TRUE(machineWide_.getUninstallString("Both", text, sizeof text, false));
    EXPECT_STREQ(text, "machine");
    // The per-user installer gets its own root's command even though the machine root has the same
    // entry.
    EXPECT_TRUE(perUser_.getUninstallString("Both", text, sizeof text, false));
    EXPECT_STREQ(text, "user");
    EXPECT_FALSE(perUser_.getUninstallString("Missing", text, sizeof text, false));

    // Only a REG_SZ counts.
    setValue(Root::LocalMachine, kUninstall + "Expandable", "UninstallString", Platform::kRegExpandSz,
             Platform::registryString("x"));
    EXPECT_FALSE(machineWide_.getUninstallString("Expandable", text, sizeof text, false));
}

TEST_F(WiniUninstallRegistry, TheUninstallCommandLineGivesTheActionLogPath) {
    struct Case {
        const char* command;
        bool found;
        const char* path;
    };
    // The third row puts -uninstallApp first: it begins with the same letters as -uninstall and
    // must not be taken for it. Single and double quotes both work, a missing closing quote takes
    // the rest of the line, and a path without an opening quote is refused.
    const Case cases[] = {
        // The form the registration itself writes.
        {"\"C:\\Program Files\\Product\\installer.exe\" -uninstall=\"C:\\ProgramData\\Product\\install.log\" "
         "-uninstallApp=\"Product 2\"",
         true, "C:\\ProgramData\\Product\\install.log"},
        {"C:\\u.exe -uninstall='C:\\Logs\\p.log' -gui=0", true, "C:\\Logs\\p.log"},
        {"C:\\u.exe -uninstallApp=\"Product 2\" -uninstall=\"C:\\second.log\"", true, "C:\\second.log"},
        {"C:\\u.exe -uninstall=\"C:\\unterminated.log", true, "C:\\unterminated.log"},
        {"C:\\u.exe -uninstallApp=\"Product 2\"", false, ""},
        {"C:\\u.exe -uninstall=C:\\unquoted.log", false, ""},
    };
    for (const Case& entry : cases) {
        // Each round overwrites the command of the same entry, so only the current row is in
        // force.
        registerEntry(Root::LocalMachine, "Product 2", "Tarvo Software Ltd", entry.command);
        char path[Installer::kPathSize] = "x";
        EXPECT_EQ(
            static_cast<Installer&>(machineWide_).getUninstallCommandLine("Product 2", path, sizeof path),
            entry.found)
            << entry.command;
        // For the rows that are not found this expects "", so a failed call clears the "x" put in
        // before.
        EXPECT_STREQ(path, entry.path) << entry.command;
    }
    char path[16];
    // A null name is not replaced by this product's name here, unlike in hasUninstallEntry.
    EXPECT_FALSE(machineWide_.getUninstallCommandLine(nullptr, path, sizeof path));
    EXPECT_FALSE(machineWide_.getUninstallCommandLine("Product 2", nullptr, 16));
    EXPECT_FALSE(machineWide_.getUninstallCommandLine("Missing", path, sizeof path));
}

TEST_F(WiniUninstallRegistry, RegistryReadsGoThroughTheInstaller) {
    setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product1", "Path", "one");
    Installer& engine = machineWide_;
    char text[32];
    EXPECT_EQ(engine.getWinRegStr("HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product1", "Path", text,
                                  sizeof text, false),
              0);
    EXPECT_STREQ(text, "one");
    // The '*' argument is the wildcard character, so "P*" stands for the subkey Product1 and the
    // same value is read.
    EXPECT_EQ(engine.getWinRegValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\P*", "Path", text, sizeof text,
                                    nullptr, '*', false),
              0);
    EXPECT_STREQ(text, "one");
    KUtils::ErrorRecord* error = nullptr;
    PString* result = nullptr;
    // Here the key and the pattern for its subkeys are passed separately, and "[0-9]" matches the
    // 1 in Product1. The string returned belongs to the caller, which releases it below.
    EXPECT_EQ(engine.getWinRegStrMatch(error, result, "HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor",
                                       "Product[0-9]", "Path", nullptr, nullptr),
              nullptr);
    EXPECT_STREQ(PString::text(result), "one");
    PString::release(result);
}
