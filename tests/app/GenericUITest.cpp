/*
 * Checks the interface base class without a real window or console: which input provider a mode
 * text selects, which result a run returns, and how UI actions named in a description reach the
 * window calls. Fake providers and recording interfaces note each request, and the tests compare
 * those notes. The provider fakes share one ProviderLog, which also decides whether a provider
 * starts.
 */
#include "app/GenericUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DialogManager.h"
#include "app/InputProvider.h"
#include "description/DialogFlowControl.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Has to outlive the ProvidingUI that refers to it. The two flags are read when a provider is
// made, so a test can change them between calls.
struct ProviderLog {
    std::vector<std::string> made;  // "interactive/uninstall", "automated:FILE/install", ...
    bool automatedStarts = true;
    bool interactiveStarts = true;
};

// Answers without asking anyone: a choice returns the index it was given. Only init() varies, to
// play a provider that cannot start.
class FakeProvider : public InputProvider {
public:
    explicit FakeProvider(bool starts) : starts_(starts) {}
    bool init() override { return starts_; }
    bool getText(const char*, char*, size_t, const char*, const char*, bool) override { return true; }
    int32_t askChoice(const char*, int32_t index, const char*, const char*, int32_t, int32_t) override {
        return index;
    }
    int32_t askList(const char*, int32_t index, const PStringArray&, const uint8_t*) override { return index; }
    void showInformation(const char*) override {}
    bool finish(bool) override { return true; }

private:
    bool starts_;
};

class ProvidingUI : public RecordingUI {
public:
    explicit ProvidingUI(ProviderLog& log) : log_(log) {}
    // Calls GenericUI's version by name, so the selection under test runs whatever the classes in
    // between do.
    int32_t createInputProvider(const char* mode) override { return GenericUI::createInputProvider(mode); }

protected:
    std::unique_ptr<InputProvider> makeInteractiveProvider(bool uninstall) override {
        log_.made.push_back(std::string("interactive/") + (uninstall ? "uninstall" : "install"));
        return std::make_unique<FakeProvider>(log_.interactiveStarts);
    }
    std::unique_ptr<InputProvider> makeAutomatedProvider(const char* file, bool uninstall) override {
        // A null file is noted as empty text, so "autoUninstall" gives "automated:/uninstall".
        log_.made.push_back(std::string("automated:") + (file ? file : "") + (uninstall ? "/uninstall" : "/install"));
        return std::make_unique<FakeProvider>(log_.automatedStarts);
    }

private:
    ProviderLog& log_;
};

TEST(GenericUI, ChoosesTheInputProviderByItsModeText) {
    struct Case {
        const char* mode;
        std::vector<std::string> made;
    };
    // Three words are recognised, empty text means the interactive provider, and other text is
    // taken as the name of a configuration file.
    const Case cases[] = {
        {"uninstall", {"interactive/uninstall"}},
        {"autoUninstall", {"automated:/uninstall"}},
        {"autoInstall", {"automated:/install"}},
        {"C:\\config.xml", {"automated:C:\\config.xml/install"}},
        {"", {"interactive/install"}},
        {"AutoInstall", {"automated:AutoInstall/install"}},  // exact case: a file name
    };
    for (const Case& item : cases) {
        ProviderLog log;
        ProvidingUI ui(log);
        EXPECT_EQ(ui.createInputProvider(item.mode), 0) << item.mode;
        EXPECT_EQ(log.made, item.made) << item.mode;
        EXPECT_NE(ui.inputProvider(), nullptr);
    }
}

TEST(GenericUI, AConfigurationFileThatCannotBeReadEndsTheRunInsteadOfAskingAtTheConsole) {
    ProviderLog log;
    log.automatedStarts = false;
    ProvidingUI ui(log);
    EXPECT_EQ(ui.createInputProvider("C:\\missing.xml"), GenericUI::kUnusableConfigurationFile);
    // One entry only: after the file failed, no interactive provider was tried.
    EXPECT_EQ(log.made, (std::vector<std::string>{"automated:C:\\missing.xml/install"}));
    log.interactiveStarts = false;
    // An interactive provider that does not start gives the plain failure 1, distinct from the
    // code for an unusable file.
    EXPECT_EQ(ui.createInputProvider("uninstall"), 1);
}

// Neither factory method is overridden here, so there is nothing to create and the provider stays
// null.
TEST(GenericUI, AnInterfaceWithoutProvidersFailsToMakeOne) {
    class Bare : public RecordingUI {
    public:
        int32_t createInputProvider(const char* mode) override { return GenericUI::createInputProvider(mode); }
    } ui;
    EXPECT_EQ(ui.createInputProvider(""), 1);
    EXPECT_EQ(ui.inputProvider(), nullptr);
}

// The procedure stores 0 and returns 5, and run() gives 0: a stored zero counts as a result.
// Without a stored one the procedure's 5 comes through.
TEST(GenericUI, RunReturnsTheStoredResultOverTheProcedures) {
    RecordingUI ui;
    const UIProcedure procedure = [](void* context) {
        static_cast<GenericUI*>(context)->setResult(0);
        return 5;
    };
    EXPECT_EQ(ui.run(procedure, &ui, nullptr), 0);
    RecordingUI plain;
    EXPECT_EQ(plain.run([](void*) { return 5; }, nullptr, nullptr), 5);
}

TEST(GenericUI, NamesItsClassAndTheInterfaceDefaultIsUnknown) {
    RecordingUI ui;
    // A qualified call bypasses virtual dispatch, so each level's own answer can be read from one
    // object.
    EXPECT_STREQ(ui.GenericUI::getClassName(), "GenericUI");
    EXPECT_STREQ(ui.InstallerUI::getClassName(), "Unknown");
    EXPECT_STREQ(ui.getClassName(), "HeadlessUI");
}

TEST(HeadlessUI, CannotStartADialogFlow) {
    RecordingUI ui;
    EXPECT_NE(ui.startUI(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, 2);
}

} // namespace

namespace {

class WindowUI : public RecordingUI {
public:
    int32_t setWindowState(int32_t state) override { return states.push_back(state), 0; }
    int32_t updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) override {
        updates.push_back({dialog, subDialog, int32_t(parts), relayout});
        return 0;
    }
    std::vector<int32_t> states;
    std::vector<std::vector<int32_t>> updates;
};

TEST(GenericUI, TriggersReachTheDialogFlowThroughTheInterface) {
    WindowUI ui;
    CapturingConsole log;
    DialogManager dialogs(nullptr, &ui, &log);
    ui.setDialogManager(&dialogs);
    DialogFlowControl* flow = dialogFlowOf(&ui);
    ASSERT_EQ(flow, &ui);
    // The mixed spelling shows that action names ignore case, unlike the mode texts above.
    for (const char* action : {"hide", "SHOW", "Iconize", "maximize", "update", "", "wobble"})
        flow->performUIAction(action);
    // One state each for hide, show, iconize and maximize, in that order. "update" goes to
    // updateDialog() instead, and the last two actions only log a warning.
    EXPECT_EQ(ui.states, (std::vector<int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(ui.updates, (std::vector<std::vector<int32_t>>{{-1, -1, 31, 1}}));
    EXPECT_TRUE(log.has("WARNING: Attempting UI Action with no action specified"));
    EXPECT_TRUE(log.has("WARNING: Unrecognized UI Action: wobble"));
    // Starts at 7 so that the -1 below proves both values were written; no dialog has been shown
    // yet.
    int32_t dialog = 7;
    int32_t subDialog = 7;
    flow->getCurrentDialogPosition(dialog, subDialog);
    EXPECT_EQ(dialog, -1);
    EXPECT_EQ(subDialog, -1);
}

} // namespace
