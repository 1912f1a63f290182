/*
 * Parses small XML descriptions, runs the dialog readers over them and checks the records, flags
 * and log messages that result. One test compares the complete outcome for a sample description
 * with a stored text; the others each take up a rule, such as default buttons, sub-dialog pairing
 * or missing lists. The fixture holds the dialog list and the exit confirmation that a read fills,
 * while the base class supplies the parsed document, variables, configuration and console. A test
 * therefore parses first, reads next and looks at the members last.
 */
#include "description/DialogReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "description/ColourThemeDefaults.h"
#include "description/DescriptionAttributes.h"
#include "tests/description/DialogTestSupport.h"

namespace {

class DialogReaderTest : public DescriptionTest {
protected:
    // The flag selects the list: UninstallDialogs when it is true, Dialogs otherwise. The results
    // land in the two members below.
    int32_t read(bool uninstall = false) { return readDialogs(context(), uninstall, dialogs, exitConfirmation); }

    DialogList dialogs{DialogRecord::kListStep};
    ExitConfirmation exitConfirmation;
};

// The whole model of the sample description: theme, UI configuration, dialogs with the theme's
// defaults, the exit confirmation and every message the readers logged. Set UPDATE_GOLDEN=1 to write
// the golden file anew after a deliberate change, then review its diff.
TEST_F(DialogReaderTest, SampleDescriptionGivesTheGoldenModel) {
    parse(readWholeFile(dialogFixture("install.xml")));
    DescriptionContext readers = context();
    // INSTALLDIR is the one variable reported as observed, so the golden model depends on this
    // name.
    readers.isVariableObserved = [](const char* name) { return std::strcmp(name, "INSTALLDIR") == 0; };

    ASSERT_EQ(theme.read(document(), variables, &console), 0);
    ASSERT_EQ(readUIConfiguration(document(), &console, configuration), 0);
    ASSERT_EQ(readDialogs(readers, false, dialogs, exitConfirmation), 0);
    // Comes after the reading because it fills colours into records that must already exist.
    applyColourTheme(theme, configuration, dialogs, exitConfirmation.record);

    std::ostringstream out;
    out << "theme " << theme.themeFlag() << "\n";
    for (uint32_t group = 0; group < kThemeGroupCount; ++group)
        out << "  " << themeGroupName(group) << " " << colourText(theme.getColour(group)) << "\n";
    out << "  custom Accent " << colourText(theme.customGroup("Accent")) << " Warning "
        << colourText(theme.customGroup("Warning")) << "\n";
    out << "ui frameless " << configuration.frameless << " versions " << configuration.dialogButtonsVersion << " "
        << configuration.linkButtonsVersion << " " << configuration.checkBoxVersion << " "
        << configuration.progressBarVersion << " " << configuration.radioButtonVersion << " "
        << configuration.directoryFieldVersion << " " << configuration.editBoxFieldVersion << "\n";
    for (const DialogRecord& dialog : dialogs)
        dumpDialog(out, dialog, "");
    out << "exit confirmation " << exitConfirmation.present << "\n";
    dumpDialog(out, exitConfirmation.record, "  ");
    // The log goes into the compared text as well, so a warning that appears, vanishes or changes
    // its wording fails the test just like a changed record.
    for (const std::string& line : console.lines())
        out << "log " << line << "\n";

    const std::filesystem::path golden = dialogFixture("model.golden");
    // With the variable set, the file is written first and then compared with itself, so such a
    // run passes whatever the model is. Binary mode keeps the line ends as they are in the text.
    if (std::getenv("UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << out.str();
    EXPECT_EQ(out.str(), readWholeFile(golden));
}

TEST_F(DialogReaderTest, UninstallModeReadsTheUninstallDialogs) {
    parse(readWholeFile(dialogFixture("install.xml")));
    ASSERT_EQ(read(true), 0);
    // The same sample file is used as for the golden model; a count of one shows that the dialogs
    // of the installation are not mixed in.
    ASSERT_EQ(dialogs.count, 1);
    EXPECT_STREQ(dialogs[0].name, "Uninstall");
    EXPECT_EQ(dialogs[0].flags, kDialogBusy);
}

TEST_F(DialogReaderTest, MissingListIsAnError) {
    // The document has a Dialogs list, but uninstall mode does not fall back to it.
    parse("<TarvoGroupInstallation><Dialogs><Welcome/></Dialogs></TarvoGroupInstallation>");
    EXPECT_EQ(read(true), -1);
    EXPECT_EQ(dialogs.count, 0);
}

TEST_F(DialogReaderTest, SpecialKeywordsGiveFlags) {
    // The flags of the keywords are combined: AutoNext gives 4 and NoCaption 128, together 132.
    // Case does not matter, "1" means the same as BadFinish, and empty parts between semicolons
    // add nothing. An unknown word gives no flag but is logged.
    const struct {
        const char* special;
        uint32_t flags;
    } cases[] = {
        {"AutoNext;NoCaption", 132}, {"autonext", 4},        {"1", 1},    {"BadFinish", 1},
        {"WeakCondition;Busy", 48},  {"Finish;Automated", 72}, {"Nope", 0}, {";;", 0},
    };
    for (const auto& entry : cases) {
        parse(std::string("<Dialogs><D Special='") + entry.special + "'/></Dialogs>");
        DialogRecord record;
        readDialogAttributes(context(), record, node("D"));
        EXPECT_EQ(record.flags, entry.flags) << entry.special;
    }
    EXPECT_TRUE(console.has("WARNING: Unknown dialog special attribute encontered: Nope"));
}

TEST_F(DialogReaderTest, AttributesHaveTheirDefaults) {
    // Attribute names work in both cases, w or W. A width that is present but not a number becomes
    // 0, not the default; the height of A is absent and so gets 520.
    parse("<Dialogs><A w='abc'/><B W='300' H='-20' bkgcolour='ff0000'/></Dialogs>");
    DialogRecord record;
    readDialogAttributes(context(), record, node("A"));
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.height, 520);
    EXPECT_EQ(record.backgroundColour, kColourNotSet);
    EXPECT_EQ(PString::text(record.autoCondition), nullptr);
    // The same record is read into again, so values left over from A would show up here. Negative
    // sizes are taken as they stand.
    readDialogAttributes(context(), record, node("B"));
    EXPECT_EQ(record.width, 300);
    EXPECT_EQ(record.height, -20);
    EXPECT_EQ(record.backgroundColour, 0xFF0000FFu);
    // There is no node 99. The record then falls back to its defaults, with an empty name and node
    // -1, instead of keeping what B left in it.
    readDialogAttributes(context(), record, 99);
    EXPECT_STREQ(record.name, "");
    EXPECT_EQ(record.node, -1);
    EXPECT_EQ(record.width, 760);
    EXPECT_EQ(record.height, 520);
}

TEST_F(DialogReaderTest, FramelessDialogsHaveNoCaption) {
    // Set before reading, because the reader adds the flag while it builds each record. It joins
    // the dialog's own flags, as the Finish dialog shows.
    configuration.frameless = 1;
    parse("<Dialogs><A/><B Special='Finish'/></Dialogs>");
    ASSERT_EQ(read(), 0);
    EXPECT_EQ(dialogs[0].flags, kDialogNoCaption);
    EXPECT_EQ(dialogs[1].flags, kDialogFinish | kDialogNoCaption);
}

TEST_F(DialogReaderTest, DefaultsStopAtTheFirstDialogWithButtons) {
    // Welcome and Middle come before the first dialog with a button of its own and get the default
    // buttons and line. Own keeps its single button and its 760 width, and After gets nothing
    // although it has no buttons either.
    parse("<Dialogs><Welcome/><Middle/><Own><Button x='1' y='2'>Go</Button></Own><After/></Dialogs>");
    ASSERT_EQ(read(), 0);
    ASSERT_EQ(dialogs.count, 4);
    EXPECT_EQ(dialogs[0].buttons.count, 2);  // Next and Cancel: no Back on the welcome dialog
    EXPECT_EQ(dialogs[1].buttons.count, 3);
    EXPECT_STREQ(dialogs[1].buttons[2].label, "&Back");
    // The default layout brings its own size, 500 by 390, in place of the usual 760 by 520.
    EXPECT_EQ(dialogs[1].width, 500);
    EXPECT_EQ(dialogs[1].height, 390);
    EXPECT_EQ(dialogs[1].staticElements.count, 1);
    EXPECT_EQ(dialogs[2].buttons.count, 1);
    EXPECT_EQ(dialogs[2].width, 760);
    EXPECT_EQ(dialogs[3].buttons.count, 0);
    EXPECT_EQ(dialogs[3].staticElements.count, 0);
}

TEST_F(DialogReaderTest, NoButtonAnywhereGivesEveryDialogTheDefaultLayout) {
    parse("<Dialogs><Welcome/><Options/><Finish/><BadFinish/></Dialogs>");
    ASSERT_EQ(read(), 0);
    // Only Options gets all of Next, Cancel and Back. Welcome, Finish and BadFinish have two
    // buttons each.
    const int32_t expectedButtons[] = {2, 3, 2, 2};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs[i].buttons.count, expectedButtons[i]) << dialogs[i].name;
        EXPECT_EQ(dialogs[i].staticElements[0].kind, kStaticHLine);
    }
    // Index 1 is Cancel: the default buttons are stored as Next, Cancel, Back, which need not be
    // their order on screen.
    const ButtonRecord& cancel = dialogs[1].buttons[1];
    EXPECT_STREQ(cancel.action, "Cancel");
    EXPECT_EQ(cancel.flags, kButtonHasAction);
    EXPECT_EQ(cancel.layout.horizontalAlignment, kAlignLeft);
}

TEST_F(DialogReaderTest, TaskWithoutSubDialogKeepsTheIndexesAligned) {
    // There are three tasks but two sub-dialogs, and these are listed in another order. They are
    // matched by name and stored in task order, so C, written first, ends up at index 2.
    parse("<Dialogs><Steps Special='HasSubDialogs'>"
          "<TaskList><A CurrentLabel='first'/><B/><C/></TaskList>"
          "<SubDialogs><C><Button x='1' y='1'>c</Button></C><B/></SubDialogs>"
          "</Steps></Dialogs>");
    ASSERT_EQ(read(), 0);
    const DialogRecord& steps = dialogs[0];
    ASSERT_EQ(steps.tasks.count, 3);
    // Tasks and sub-dialogs belong together by index, so both lists must have the same length even
    // when a sub-dialog is absent.
    ASSERT_EQ(steps.subDialogs.count, steps.tasks.count);
    EXPECT_TRUE(console.has("ERROR: Tasks count is not the same as subdialogs count"));
    // A has no sub-dialog: a stand-in that the flow skips, its task shown inactive.
    EXPECT_STREQ(steps.subDialogs[0].name, "A");
    EXPECT_EQ(steps.subDialogs[0].node, -1);
    EXPECT_EQ(variables.evaluateCondition(steps.subDialogs[0].condition), 0);
    EXPECT_EQ(variables.evaluateCondition(steps.tasks[0].enableCondition), 0);
    EXPECT_STREQ(steps.tasks[0].currentLabel, "first");
    EXPECT_STREQ(steps.subDialogs[1].name, "B");
    EXPECT_STREQ(steps.subDialogs[2].name, "C");
    EXPECT_EQ(steps.subDialogs[2].buttons.count, 1);
    // The sub-dialog's button counts: no dialog gets the default buttons.
    EXPECT_EQ(steps.buttons.count, 0);
}

TEST_F(DialogReaderTest, SubDialogsWithoutTaskListArePositional) {
    // The condition is 300 characters long to show that it reaches the task uncut.
    const std::string condition(300, 'x');
    parse("<Dialogs><Steps Special='HasSubDialogs'><SubDialogs><One ShowCondition='" + condition +
          "'/><Two/></SubDialogs></Steps></Dialogs>");
    ASSERT_EQ(read(), 0);
    // Without a TaskList, one task is made for each sub-dialog, in document order, and takes over
    // its ShowCondition. The counts agree by construction, so the mismatch error must not appear.
    ASSERT_EQ(dialogs[0].tasks.count, 2);
    EXPECT_EQ(std::string(dialogs[0].tasks[0].showCondition), condition);
    EXPECT_STREQ(dialogs[0].subDialogs[1].name, "Two");
    EXPECT_FALSE(console.has("ERROR: Tasks count is not the same as subdialogs count"));
}

TEST_F(DialogReaderTest, SubDialogsWithoutTheirListsStopTheReading) {
    parse("<Dialogs><First/><Broken Special='HasSubDialogs'/><Never/></Dialogs>");
    EXPECT_EQ(read(), -1);
    // Broken is already in the list when its missing parts are noticed, so it stays there as the
    // last record. Never is not reached.
    ASSERT_EQ(dialogs.count, 2);
    EXPECT_STREQ(dialogs[1].name, "Broken");
    EXPECT_TRUE(console.has("ERROR: Could NOT find <TaskList> nor <SubDialogs> tag! (parent: Broken)"));

    console.clear();
    // A TaskList alone is an error, whereas SubDialogs alone are accepted. The message names just
    // the tag that is absent.
    parse("<UninstallDialogs><Half Special='HasSubDialogs'><TaskList><A/></TaskList></Half></UninstallDialogs>");
    EXPECT_EQ(read(true), -1);
    EXPECT_TRUE(console.has("ERROR: Could NOT find <SubDialogs> tag! (parent: Half)"));
}

TEST_F(DialogReaderTest, ExitConfirmationIsFoundAnywhere) {
    // The element sits below Deep, outside the Dialogs list, and is still found.
    parse("<Root><Dialogs><A/></Dialogs><Deep><ExitConfirmation w='10'><Text>Sure?</Text>"
          "<Button x='1' y='1' Action='ExitConfirmed'>Yes</Button><Trigger EvaluateOn='Start' Value='1'/>"
          "</ExitConfirmation></Deep></Root>");
    ASSERT_EQ(read(), 0);
    EXPECT_TRUE(exitConfirmation.present);
    EXPECT_EQ(exitConfirmation.record.node, node("ExitConfirmation"));
    EXPECT_EQ(exitConfirmation.record.width, 760);  // attributes are not read
    EXPECT_EQ(exitConfirmation.record.staticElements.count, 1);
    ASSERT_EQ(exitConfirmation.record.buttons.count, 1);
    // ExitConfirmed sets the flow flag in addition to the action flag; the default Cancel button
    // carries the action flag alone.
    EXPECT_EQ(exitConfirmation.record.buttons[0].flags, kButtonHasAction | kButtonMovesFlow);
    // The Trigger child leaves no record behind.
    EXPECT_EQ(exitConfirmation.record.triggers.count, 0);
}

TEST_F(DialogReaderTest, RetainedNamesAreSplit) {
    parse("<Dialogs><A Retain='One;;Two'/></Dialogs>");
    ASSERT_EQ(read(), 0);
    // The empty part between the two semicolons is dropped, so "One;;Two" gives two names and Two
    // sits at index 1.
    ASSERT_EQ(dialogs[0].retainedNames.count, 2);
    EXPECT_STREQ(PString::text(dialogs[0].retainedNames[1]), "Two");
}

} // namespace
