// The dialog model inside the installer: the initialisation steps that read it, the queries over it and
// the triggers run with the installer's services.
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "description/DialogQueries.h"
#include "tests/description/DialogTestSupport.h"
#include "tests/description/InstallerTestSupport.h"

namespace {

// An installer whose outside services have fixed answers, so that triggers can run without
// starting programs or reading a real registry.
class DialogInstaller : public TestInstaller {
public:
    // Notes the tag and reports success; a test reads ranTags to see which runs a trigger asked
    // for, and in which order.
    int32_t runFiles(InstallerUI*, const char* tag) override {
        ranTags.push_back(tag);
        return 0;
    }
    // Holds a single value. Place, key and value name must all match exactly; anything else
    // returns non-zero and leaves the buffer alone.
    int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer, int32_t size,
                         bool) override {
        if (std::strcmp(place, "HKEY_LOCAL_MACHINE") != 0 || std::strcmp(key, "SOFTWARE\\Tarvo\\Viewer") != 0 ||
            std::strcmp(valueName, "InstallPath") != 0)
            return 2;
        std::snprintf(buffer, static_cast<size_t>(size), "C:\\Old\\Viewer");
        return 0;
    }
    // Lets a test track a variable before the dialogs are read, which is when the answer is
    // needed.
    DiskSpaceEvaluator& evaluator() { return diskSpace_; }

    std::vector<std::string> ranTags;
};

// Gives a test an installer with the description parsed but the dialog model not yet read. A test
// can therefore still change what the reading depends on, and then calls initialise.
class InstallerDialogsTest : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        installer.setLogSink(&console, 2);
        KUtils::ErrorRecord* error = nullptr;
        installer.description().parseTextStrict(error, readWholeFile(dialogFixture("install.xml")).c_str(), -1,
                                                PXML::kAllChecks);
        ASSERT_EQ(error, nullptr);
    }

    // The steps of the initialisation sequence that read the model.
    void initialise(uint32_t graphical) {
        // The mode comes first, because it decides whether the model's reading includes the theme;
        // initColourTheme then has something to apply only in a graphical run.
        installer.setGuiMode(graphical);
        ASSERT_EQ(installer.initDialogModel(), 0);
        installer.initColourTheme();
    }

    std::string value(const char* name) {
        char buffer[kVariableValueSize] = "";
        return installer.getVariableManager()->getValue(name, buffer, sizeof buffer) == kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }

    // Declared before the installer that logs to it: members are destroyed in reverse order, so
    // the sink outlives its user.
    CapturingConsole console;
    DialogInstaller installer;
};

TEST_F(InstallerDialogsTest, GraphicalRunReadsTheThemeAndAppliesIt) {
    initialise(1);
    EXPECT_TRUE(console.has("Getting GUI colour theme info"));
    EXPECT_TRUE(console.has("Getting UI dialogs"));
    EXPECT_TRUE(console.has("Initializing GUI colour theme"));
    EXPECT_TRUE(installer.hasColourTheme());
    EXPECT_TRUE(installer.isColourThemeUsed());
    EXPECT_EQ(installer.getColour(0), 0xFF2A2A2Au);
    EXPECT_EQ(installer.getThemeColour(11), 0xFF999999u);
    EXPECT_EQ(installer.getColour(30), kColourNotSet);
    EXPECT_EQ(installer.getColour(-1), kColourNotSet);
    ColourPair colours;
    installer.getDialogColours(colours, 1, -1);
    EXPECT_EQ(colours.background, 0xFF2A2A2Au);
    // The last argument picks a sub-dialog, here the second one of dialog 3; -1 means the dialog
    // itself.
    installer.getDialogColours(colours, 3, 1);
    EXPECT_EQ(colours.foreground, 0xFFEEEEEEu);
    // There is no dialog 9. The pair is overwritten with unset colours, so the foreground from the
    // call before does not linger.
    installer.getDialogColours(colours, 9, -1);
    EXPECT_EQ(colours.background, kColourNotSet);
    EXPECT_EQ(colours.foreground, kColourNotSet);
    EXPECT_EQ(installer.getUIConfiguration()->dialogButtonsVersion, 1);
}

TEST_F(InstallerDialogsTest, ConsoleRunReadsNoTheme) {
    initialise(0);
    EXPECT_FALSE(installer.hasColourTheme());
    EXPECT_EQ(installer.getColour(0), kColourNotSet);
    EXPECT_FALSE(console.has("Initializing GUI colour theme"));
    // The dialogs' colours stay as the description wrote them; "Group:" found no theme group.
    ColourPair colours;
    installer.getDialogColours(colours, 0, -1);
    EXPECT_EQ(colours.background, kColourNotSet);
    installer.getDialogColours(colours, 2, -1);
    EXPECT_EQ(colours.foreground, 0xFF00FF00u);
}

TEST_F(InstallerDialogsTest, QueriesCheckEveryIndex) {
    initialise(1);
    ASSERT_EQ(installer.getDialogCount(), 6);
    EXPECT_EQ(installer.getDialogWidth(0), 500);
    // A height of 0 is a valid answer for an existing dialog; only -1 tells of a bad index.
    EXPECT_EQ(installer.getDialogHeight(1), 0);
    // With six dialogs the valid indexes are 0 to 5, so these are the nearest bad ones on both
    // sides. The answers differ: sizes and the static element count give -1, while the other
    // counts give 0, so that a loop over them simply does not run.
    for (const int32_t bad : {-1, 6}) {
        EXPECT_EQ(installer.getDialogWidth(bad), -1);
        EXPECT_EQ(installer.getDialogHeight(bad), -1);
        EXPECT_EQ(installer.getSubDialog(bad, -1), nullptr);
        EXPECT_EQ(installer.getSubDialogCount(bad), 0);
        EXPECT_EQ(installer.getStaticElementCount(bad), -1);
        EXPECT_EQ(installer.getStaticElement(bad, 0), nullptr);
        EXPECT_EQ(installer.getButtonCount(bad, -1), 0);
        EXPECT_EQ(installer.getFieldCount(bad, -1), 0);
        EXPECT_EQ(installer.getTriggerCount(bad, -1), 0);
        EXPECT_EQ(installer.getControlCount(bad, -1), 0);
        EXPECT_EQ(installer.getTaskCount(bad), 0);
        EXPECT_EQ(installer.getVariableUsage("INSTALLDIR", bad, -1), 0);
    }
    // The buttons of License, and one index beyond them.
    ASSERT_EQ(installer.getButtonCount(1, -1), 4);
    // The order of the arguments is dialog, element, sub-dialog. Four buttons make 3 the last
    // valid index.
    EXPECT_STREQ(installer.getButton(1, 3, -1)->label, "&Help");
    EXPECT_EQ(installer.getButton(1, 4, -1), nullptr);
    EXPECT_EQ(installer.getButton(1, -1, -1), nullptr);
    EXPECT_EQ(installer.getButton(1, 0, 0), nullptr);  // License has no sub-dialogs
    EXPECT_EQ(installer.getField(2, 8, -1), nullptr);
    // Index 7 is the last field; it exists with an unknown type, which differs from the null for
    // index 8.
    EXPECT_EQ(installer.getField(2, 7, -1)->type, kFieldUnknown);
    ASSERT_EQ(installer.getTriggerCount(2, -1), 12);  // INSTALLDIR is not tracked here: no disk-space triggers
    EXPECT_EQ(installer.getTrigger(2, 12, -1), nullptr);
    EXPECT_EQ(installer.getTrigger(2, 11, -1)->type, kTriggerVarReset);
    // Sub-dialogs of Install, and its tasks.
    EXPECT_EQ(installer.getSubDialogCount(3), 3);
    EXPECT_STREQ(installer.getSubDialog(3, 2)->name, "Shortcuts");
    EXPECT_EQ(installer.getSubDialog(3, 3), nullptr);
    EXPECT_EQ(installer.getControlCount(3, 2), 6);
    // Control 0 of sub-dialog 2: the element index stands before the sub-dialog, the other way
    // round from the reading order of getControlCount(3, 2).
    EXPECT_EQ(installer.getControl(3, 0, 2)->kind, kStaticList);
    EXPECT_EQ(installer.getControl(3, 6, 2), nullptr);
    EXPECT_EQ(installer.getButtonCount(3, 0), 1);
    EXPECT_EQ(installer.getTaskCount(3), 3);
    EXPECT_STREQ(installer.getTask(3, 2)->name, "Shortcuts");
    EXPECT_EQ(installer.getTask(3, 3), nullptr);
    EXPECT_EQ(installer.getStaticElementCount(0), 3);
    EXPECT_EQ(installer.getStaticElement(0, 3), nullptr);
    const DialogRecord* exit = installer.getExitConfirmationDialog();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->buttons.count, 2);
}

TEST_F(InstallerDialogsTest, VariableUsageLooksAtTheSubDialogOfAFlaggedDialog) {
    initialise(0);
    // The result is a set of flags, so one call tells that both triggers and fields use the
    // variable.
    EXPECT_EQ(installer.getVariableUsage("INSTALLDIR", 2, -1), kUsageTriggers | kUsageFields);
    EXPECT_EQ(installer.getVariableDependents("ACCEPTED", 1, -1), kUsageButtons);
    // The sub-dialog index is ignored for a dialog without sub-dialogs, unlike in getButton(1, 0,
    // 0), which gives null.
    EXPECT_EQ(installer.getVariableUsage("ACCEPTED", 1, 0), kUsageButtons);  // License has no sub-dialogs
    EXPECT_EQ(installer.getVariableUsage("REGISTER", 3, -1), 0);               // task texts are no dialog part
    EXPECT_EQ(installer.getVariableUsage("PRODUCT", 0, -1), kUsageStaticElements);
    // Dialog 3 does have sub-dialogs, so a bad index among them finds nothing.
    EXPECT_EQ(installer.getVariableUsage("PRODUCT", 3, 9), 0);
    EXPECT_EQ(installer.getVariableUsage(nullptr, 0, -1), 0);
}

TEST_F(InstallerDialogsTest, NoExitConfirmationAndNoDialogs) {
    // A separate installer, because the fixture's own already holds a description with dialogs.
    DialogInstaller empty;
    KUtils::ErrorRecord* error = nullptr;
    empty.description().parseTextStrict(error, "<TarvoGroupInstallation/>", -1, PXML::kAllChecks);
    empty.setLogSink(&console, 0);
    // A description without dialogs is an error for the model, not an empty success.
    EXPECT_EQ(empty.initDialogModel(), -1);
    EXPECT_TRUE(console.has("ERROR: Getting dialogs info. Aborting!"));
    // After the failed step the queries can still be called and answer as for a bad index;
    // getUIConfiguration still gives a record to read.
    EXPECT_EQ(empty.getExitConfirmationDialog(), nullptr);
    EXPECT_EQ(empty.getDialogCount(), 0);
    EXPECT_EQ(empty.getDialogWidth(0), -1);
    EXPECT_EQ(empty.getUIConfiguration()->frameless, 0u);
}

TEST_F(InstallerDialogsTest, TriggersRunWithTheInstallersServices) {
    // Must come before initialise: the field reader asks the evaluator while it reads, and a
    // variable tracked later would get no disk-space trigger.
    installer.evaluator().trackVariable("INSTALLDIR");
    initialise(0);
    installer.getVariableManager()->setValue("INSTALLDIR", "C:\\Program Files\\Viewer");
    installer.getVariableManager()->setValue("USERNAME", "ada");
    // Sub-dialog -1 gives the record of dialog 2 itself.
    const DialogRecord* options = installer.getSubDialog(2, -1);
    ASSERT_NE(options, nullptr);
    // The field reader asked the evaluator: both INSTALLDIR fields carry the disk-space trigger.
    EXPECT_EQ(options->triggers[0].type, kTriggerDiskSpace);
    EXPECT_EQ(options->triggers[1].type, kTriggerDiskSpace);

    // State 1 stands for a running installation step. It holds back the FreeMemory trigger with a
    // warning, while the trigger that runs files in the same list still goes ahead.
    installer.setState(1);
    installer.executeTrigger(kTriggerOnEnd, options->triggers, nullptr);
    EXPECT_TRUE(console.has("WARNING: FreeMemory trigger skipped: an installation step is running"));
    EXPECT_EQ(installer.ranTags, std::vector<std::string>{"Extras"});
    // Put back before the start triggers, so that the running step no longer influences them.
    installer.setState(0);

    installer.executeTrigger(kTriggerOnStart, options->triggers, nullptr);
    EXPECT_EQ(value("GREETING"), "Hello ada");
    // The value comes from the one registry entry that getWinRegStr above knows.
    EXPECT_EQ(value("OLDDIR"), "C:\\Old\\Viewer");
    // A trigger replaced the space in the value set above: "Program Files" became "Program_Files".
    EXPECT_EQ(value("INSTALLDIR"), "C:\\Program_Files\\Viewer");
    // The expanded text already holds the underscore, so this trigger saw the value that another
    // one had changed; the order of the list matters.
    EXPECT_TRUE(console.has("DEBUG: Dlg (-1, -1) trigger expanded value: dir=C:\\Program_Files\\Viewer"));
}

} // namespace
