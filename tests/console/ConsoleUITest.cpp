// The console interface's pages, documents, paging, questions, messages, progress lines and cancel, on a
// small model of one page.
#include "console/ConsoleUI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/InputProvider.h"
#include "console/UserInput.h"
#include "core/Memory.h"
#include "description/DialogRecord.h"
#include "description/InstallExchangeInfo.h"
#include "description/StaticElementRecord.h"
#include "description/VariableManager.h"
#include "tests/console/ScriptedConsole.h"
#include "tests/support/TemporaryMachine.h"

namespace {

// One dialog of controls and fields, the package's documents by alias, the installer state and its
// abort texts.
class PageModel : public InstallExchangeInfo {
public:
    PageModel() {
        KUtils::ErrorRecord* error = nullptr;
        variables.init(error, "HostInstallation", nullptr, nullptr);
    }

    // The parameter order differs from that of set, which takes the condition before the style and
    // the text last. getControl returns pointers into this vector, and growth can move its
    // elements, so add all controls before a page is shown.
    void addControl(uint32_t kind, const char* text, const char* style = nullptr, const char* condition = nullptr) {
        StaticElementRecord& control = controls.emplace_back();
        control.kind = kind;
        control.set(nullptr, condition, style, text);
    }
    void addField(uint32_t type, const char* label, const char* variable) {
        FieldRecord& field = fields.emplace_back();
        field.set(label, variable, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        field.type = type;
    }

    // Dialog 0 is the one dialog that exists; the sub-dialog index is ignored here and in the
    // getters below.
    const DialogRecord* getSubDialog(int32_t dialog, int32_t) override { return dialog == 0 ? &record : nullptr; }
    int32_t getControlCount(int32_t, int32_t) override { return int32_t(controls.size()); }
    const ControlRecord* getControl(int32_t, int32_t index, int32_t) override { return &controls[size_t(index)]; }
    int32_t getFieldCount(int32_t, int32_t) override { return int32_t(fields.size()); }
    const FieldRecord* getField(int32_t, int32_t index, int32_t) override { return &fields[size_t(index)]; }
    VariableManager* getVariableManager() override { return &variables; }
    int32_t getState() override { return state; }
    // The skip flag is filled in even when there is no text for the kind, in which case the result
    // is null.
    PString* getAbortMessage(int32_t kind, int32_t& skip) override {
        skip = skipAbortText;
        const auto found = abortTexts.find(kind);
        PString* text = nullptr;
        if (found != abortTexts.end())
            PString::assign(text, found->second.c_str());
        return text;
    }
    // The block goes over to data.data, which owns it from then on. It includes the terminating
    // null, but the size does not count it: a text of 5 characters takes 6 bytes and reports 5.
    KUtils::ErrorRecord* GetAliasData(KUtils::ErrorRecord*& error, const char* alias, AliasData& data) override {
        const auto found = documents.find(alias);
        if (found == documents.end())
            return KUtils::makeError(error, "PageModel", -1, "no alias %s", alias);
        char* block = static_cast<char*>(KUtils::memAlloc(found->second.size() + 1));
        std::memcpy(block, found->second.c_str(), found->second.size() + 1);
        data.data.reset(block);
        data.size = int64_t(found->second.size());
        return error;
    }

    std::string value(const char* name) {
        char buffer[1560] = "";
        variables.getValue(name, buffer, sizeof buffer);
        return buffer;
    }

    DialogRecord record;
    std::vector<StaticElementRecord> controls;
    std::vector<FieldRecord> fields;
    std::map<std::string, std::string> documents;
    std::map<int32_t, std::string> abortTexts;
    int32_t state = 0;
    int32_t skipAbortText = 0;
    VariableManager variables;
};

class ConsolePage : public ::testing::Test {
protected:
    // An interface over the model with an interactive provider reading `answers`.
    std::unique_ptr<ConsoleUI> makeUI(std::vector<std::string> answers = {}, int32_t quiet = 0) {
        // The answers are queued on the fixture's console, which the interface shares, so a test
        // reads the output and the number of reads there.
        for (std::string& line : answers)
            console.answer(line);
        auto ui = std::make_unique<ConsoleUI>(0, 0, quiet, console);
        ui->setModel(&model);
        // An empty file name selects the interactive provider; a named file would select the
        // automated one.
        EXPECT_EQ(ui->createInputProvider(""), 0);
        return ui;
    }

    ScriptedConsole console;
    PageModel model;
};

// The variable in brackets is replaced, the tab stays, and the control characters 1 and 7 are
// dropped. The image prints nothing, and the text whose condition fails is left out. Texts come
// before fields, and the typed name is trimmed before it is stored.
TEST_F(ConsolePage, TheFirstDialogShowsTheBannerThenItsTextsAndFields) {
    model.variables.setValue("PRODUCT", "Sample Viewer");
    model.variables.setValue("NAME", "Jane");
    model.addControl(kStaticText, "Welcome to [PRODUCT]\tsetup\x01\x07!");
    model.addControl(kStaticImage, "banner");
    model.addControl(kStaticText, "Only for experts", nullptr, "'[EXPERT]' == '1'");
    model.addField(kFieldEditBox, "Your name", "NAME");
    auto ui = makeUI({"  Joe "});
    EXPECT_EQ(ui->showDialog(0), 0);
    EXPECT_EQ(console.out, "*******************************\n"
                           "* Tarvo Group installer       *\n"
                           "*******************************\n"
                           "Welcome to Sample Viewer\tsetup!\n"
                           "Your name [Jane]: ");
    EXPECT_EQ(model.value("NAME"), "Joe");
}

// The page remembers which texts it has printed. No banner appears because showSubDialog is called
// directly rather than through showDialog.
TEST_F(ConsolePage, ShowingAPageAgainPrintsNoTextTwice) {
    model.addControl(kStaticText, "Installing");
    auto ui = makeUI();
    ui->showSubDialog(0, -1);
    ui->showSubDialog(0, -1);
    EXPECT_EQ(console.out, "Installing\n");
}

// The quiet flag suppresses texts, documents, status lines and running text, except for a control
// with the style IgnoreQuiet. A question returns 1 without reading. Messages still appear, and
// kind 2 without a title gets the installer's error title.
TEST_F(ConsolePage, AQuietRunPrintsOnlyMessagesAndAgreesToEveryQuestion) {
    model.addControl(kStaticText, "Welcome");
    model.addControl(kStaticRichEditText, "license");
    model.addControl(kStaticText, "Still shown", "IgnoreQuiet");
    model.documents["license"] = "{\\rtf1 Licence}";
    auto ui = makeUI({}, 1);
    ui->showDialog(0);
    ui->setStatusText("Copying files");
    ui->appendRunningText("Copied C:\\App\\viewer.exe", true);
    EXPECT_EQ(ui->askQuestion("Replace the file?", 2), 1);
    EXPECT_EQ(console.out, "Still shown\n");
    EXPECT_EQ(console.reads, 0);
    ui->showMessage("Disk full", nullptr, 2, 0);
    EXPECT_EQ(console.out, "Still shown\n[Tarvo Group Installer Error]\nDisk full\n");
}

// Five rows leave three for text, so seven lines make pages of 3, 3 and 1. The pause follows the
// last page too, which gives three pauses and the opening prompt: four reads.
TEST_F(ConsolePage, AnRtfDocumentIsPagedToTheConsoleHeight) {
    std::string rtf = "{\\rtf1 ";
    for (int line = 1; line <= 7; ++line)
        rtf += "Line " + std::to_string(line) + "\\par ";
    model.documents["license"] = rtf + "}";
    model.addControl(kStaticRichEditText, "license");
    console.columns = 40;
    console.rows = 5;  // pages of three lines
    auto ui = makeUI({"", "", "", ""});
    ui->showSubDialog(0, -1);
    const char* pause = "\nPress ENTER for the next page...\n\n\n";
    EXPECT_EQ(console.out, std::string("Press Enter to continue...") + "Line 1\nLine 2\nLine 3\n" + pause +
                               "Line 4\nLine 5\nLine 6\n" + pause + "Line 7\n" + pause);
    EXPECT_EQ(console.reads, 4);
}

TEST_F(ConsolePage, AnRtfDocumentShowsItsLettersAsUtf8WrappedByCharacters) {
    // As WordPad writes a German licence: the letters as bytes of page 1252, the euro sign as \u.
    model.documents["license"] =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1\n"
        "\\pard\\f0\\fs22 Bitte lesen Sie die Vereinbarung f\\'fcr \\'c4nderungen sorgf\\'e4ltig.\\par "
        "Preis: 5 \\u8364?\\par}";
    model.addControl(kStaticRichEditText, "license");
    console.columns = 22;  // lines of 20 columns
    console.rows = 10;
    auto ui = makeUI({"", ""});
    ui->showSubDialog(0, -1);
    EXPECT_EQ(console.out, "Press Enter to continue..."
                           "Bitte lesen Sie  die\n"
                           "Vereinbarung     f\xc3\xbcr\n"
                           "\xc3\x84nderungen\n"
                           "sorgf\xc3\xa4ltig.\n"
                           "Preis: 5 \xe2\x82\xac\n"
                           "\nPress ENTER for the next page...\n\n\n");
}

// Without a console size there are no pages and no pauses between them. Each of the two documents
// costs one read for its opening prompt, including the one whose alias is unknown.
TEST_F(ConsolePage, WithoutAConsoleADocumentIsPrintedWhole) {
    model.documents["license"] = "{\\rtf1 One\\par Two\\par Three\\par Four\\par}";
    model.addControl(kStaticRichEditText, "license");
    model.addControl(kStaticRichEditText, "missing");
    auto ui = makeUI({"", ""});
    ui->showSubDialog(0, -1);
    EXPECT_EQ(console.out, "Press Enter to continue...One\nTwo\nThree\nFour\nPress Enter to continue...");
    // The missing document counts as shown: the page does not ask for it again.
    ui->showSubDialog(0, -1);
    EXPECT_EQ(console.reads, 2);
}

// The style TarvoMarkdown turns on the conversion, which removes the heading sign and keeps the
// list dashes. The HTML control refers to the same document without that style and asks for
// nothing, so there is a single read.
TEST_F(ConsolePage, AMarkupDocumentIsShownAsPlainText) {
    model.documents["notes"] = "# Release notes\n\n- faster start\n- smaller files\n";
    model.addControl(kStaticPlainEditText, "notes", "TarvoMarkdown");
    model.addControl(kStaticHtmlEditText, "notes");  // not in markup: the console cannot show it
    auto ui = makeUI({""});
    ui->showSubDialog(0, -1);
    EXPECT_NE(console.out.find("Release notes"), std::string::npos) << console.out;
    EXPECT_NE(console.out.find("- faster start"), std::string::npos) << console.out;
    EXPECT_EQ(console.out.find('#'), std::string::npos) << console.out;
    EXPECT_EQ(console.reads, 1);
}

// Kind 0 takes OK or Cancel, and O is enough for OK. Kind 2 takes yes or no, and kind 1 waits for
// Enter and returns 0. These five calls use up the answers. An empty text returns 0 without
// asking, and the unknown kind 7 returns 1.
TEST_F(ConsolePage, QuestionsAreAskedByTheirKind) {
    auto ui = makeUI({"O", "Cancel", "no", "yes", ""});
    EXPECT_EQ(ui->askQuestion("Continue?", 0), 1);
    EXPECT_EQ(ui->askQuestion("Continue?", 0), 0);
    EXPECT_EQ(ui->askQuestion("Overwrite?", 2), 0);
    EXPECT_EQ(ui->askQuestion("Overwrite?", 2), 1);
    EXPECT_EQ(ui->askQuestion("Done.", 1), 0);
    EXPECT_EQ(ui->askQuestion("", 2), 0);
    EXPECT_EQ(ui->askQuestion("Odd", 7), 1);
    // With the input gone, a question counts as agreed, as a cancelled one does.
    EXPECT_EQ(ui->askQuestion("Overwrite?", 2), 1);
}

// The text is not treated as a format, so the percent sign survives. The second message has flags
// 1 and no title, and prints no title line at all. The third has an empty text and prints nothing,
// not even its title. The expected text goes through renderConsoleText so that its colour codes
// match the console's form.
TEST_F(ConsolePage, MessagesGetAColouredTitleOrNoneAndKeepTheirPercentSigns) {
    auto ui = makeUI();
    console.terminal = true;
    ui->showMessage("50% done", "Status", 0, 0);
    ui->showMessage("plain", nullptr, 1, 1);
    ui->showMessage("", "Ignored", 2, 0);
    EXPECT_EQ(console.out, KUtils::renderConsoleText("\033[0;32m[Status]\033[0m\n50% done\n", true) + "plain\n");
}

// While the display is on, a new status text and the progress value are stored but not printed.
// Ending the display blanks the line with 78 spaces between two carriage returns and then moves to
// a new line.
TEST_F(ConsolePage, StatusLinesWaitWhileAProgressDisplayIsOn) {
    auto ui = makeUI();
    ui->setStatusText("Preparing\n");
    ui->beginProgressDisplay();
    ui->setStatusText("Copying");
    ui->setProgress(40);
    ui->endProgressDisplay();
    EXPECT_EQ(console.out, "Preparing\n\r" + std::string(78, ' ') + "\r\n");
    EXPECT_STREQ(ui->statusText(), "Copying");
    EXPECT_EQ(ui->storedProgress(), 40);
}

// States 1 and 5 refuse the cancel and leave the input open; state 0 confirms it and closes the
// input. A text from the model replaces the standard line, and the skip flag suppresses the output
// altogether.
TEST_F(ConsolePage, ACancelIsRefusedWhileInstallingAndEndsTheInputOtherwise) {
    struct Case {
        int32_t state;
        const char* abortText;
        int32_t skip;
        int32_t confirmed;
        const char* said;
    };
    const Case cases[] = {
        {1, nullptr, 0, 0, "\n[CTRL-C] The installation is running and can not be aborted!\n"},
        {1, "Installing into C:\\App. Stop?", 0, 0, "Installing into C:\\App. Stop?\n"},
        {5, nullptr, 0, 0, "\n[CTRL-C] The installer is busy and cannot be interrupted\n"},
        {0, nullptr, 0, 1, "\n[CTRL-C] Aborting installation...\n"},
        {0, "Cancel the set-up?", 1, 1, ""},
    };
    for (const Case& c : cases) {
        // A confirmed cancel closes the console, so each case needs its own.
        ScriptedConsole own;
        PageModel page;
        page.state = c.state;
        page.skipAbortText = c.skip;
        if (c.abortText)
            page.abortTexts[c.state] = c.abortText;
        ConsoleUI ui(0, 0, 0, own);
        ui.setModel(&page);
        ui.createInputProvider("");
        EXPECT_EQ(ui.confirmCancel(), c.confirmed) << c.state;
        EXPECT_EQ(own.out, c.said);
        EXPECT_EQ(own.closed, c.confirmed == 1);
    }
}

class ConsoleProviders : public TemporaryMachine {};

// The failure comes back as a result code, and the provider left in place is not the interactive
// one, so later questions cannot reach a person who is not expected to be there.
TEST_F(ConsoleProviders, AMissingAnswerFileEndsTheRunInsteadOfAskingThePersonAtTheConsole) {
    ScriptedConsole console;
    ConsoleUI ui(0, 0, 0, console);
    EXPECT_EQ(ui.createInputProvider("C:\\answers.xml"), GenericUI::kUnusableConfigurationFile);
    EXPECT_EQ(dynamic_cast<ConsoleInterface::User*>(ui.inputProvider()), nullptr);
    EXPECT_NE(console.out.find("does not exist"), std::string::npos);
    // Without a stored result, run returns what the callback returns. After setResult the stored
    // value wins, even when it is 0, so an unset result must stay distinct from 0.
    EXPECT_EQ(ui.run([](void*) { return 7; }, nullptr, nullptr), 7);
    ui.setResult(0);
    EXPECT_EQ(ui.run([](void*) { return 7; }, nullptr, nullptr), 0);
    EXPECT_STREQ(ui.getClassName(), "ConsoleUI");
}

} // namespace
