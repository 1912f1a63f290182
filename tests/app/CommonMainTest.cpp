#include "app/CommonMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/CommandLineArguments.h"
#include "app/DialogManager.h"
#include "app/StartupMessages.h"
#include "core/SystemUtilsFiles.h"
#include "platform/ConsoleControl.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

TEST(CommonMain, ChoosesTheInterfaceAndQuietnessFromTheOptions) {
    struct Case {
        std::initializer_list<const char*> options;
        bool graphical;
        int32_t quiet;
    };
    const Case cases[] = {
        {{}, true, 0},
        {{"-auto"}, false, 1},
        {{"-auto", "-quiet=0"}, false, 0},
        {{"-configFile=C:\\c.xml"}, false, 1},
        {{"-configFile=C:\\c.xml", "-gui=1"}, false, 1},
        {{"-gui=1", "-unpackInstall=C:\\out"}, false, 0},
        {{"-gui=0"}, false, 0},
        {{"-gui=0", "-quiet"}, false, 1},
        {{"-GUI"}, true, 0},
    };
    for (const Case& item : cases) {
        CmdParamList list;
        parseArguments(list, item.options);
        CommandLineArguments arguments;
        for (int32_t i = 0; i < list.getCount(); ++i)
            arguments.applyOption(*list.getPair(i));
        const UserInterfaceRequest request = resolveUserInterface(arguments);
        EXPECT_EQ(request.graphical, item.graphical) << *item.options.begin();
        EXPECT_EQ(request.quiet, item.quiet) << (item.options.size() ? *item.options.begin() : "none");
    }
}

TEST(CommonMain, FormatsAnErrorChainOneRecordALine) {
    KUtils::ErrorRecord* error = nullptr;
    KUtils::makeError(error, nullptr, 2, "cause");
    KUtils::pushError(error, "Installer::init", -1, "cannot open");
    EXPECT_EQ(formatErrorMessage(error, false), "cannot open\r\ncause");
    EXPECT_EQ(formatErrorMessage(error, true), "[Installer::init] (-1): cannot open\r\n[<unknown>] (2): cause");
    EXPECT_EQ(formatErrorMessage(nullptr, true), "");
    KUtils::releaseError(error);
}

class CommonMainRun : public TemporaryMachine {
protected:
    int32_t runCommonMain(std::initializer_list<const char*> options) {
        CmdParamList list;
        parseArguments(list, options);
        return commonMain(list, [this](const UserInterfaceRequest&) -> std::unique_ptr<GenericUI> {
            ++interfacesMade;
            return std::make_unique<RecordingUI>();
        });
    }
    int interfacesMade = 0;
};

TEST_F(CommonMainRun, TestRunEndsAtOnceWithoutLogOrInterface) {
    EXPECT_EQ(runCommonMain({"-debug=3", "-TestRun"}), 0);
    EXPECT_EQ(interfacesMade, 0);
    EXPECT_TRUE(std::filesystem::is_empty(host("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp")));
}

TEST_F(CommonMainRun, EndsWithTheCodeOfAnUnusableOption) {
    EXPECT_EQ(runCommonMain({"-auto", "-gui=maybe"}), 2);
    EXPECT_EQ(runCommonMain({"-gui=0", "-debug=x"}), 2);
    EXPECT_EQ(interfacesMade, 0);
}

TEST_F(CommonMainRun, AnInterfaceThatCannotBeMadeEndsTheRun) {
    CmdParamList list;
    parseArguments(list, {"-gui=0"});
    EXPECT_EQ(commonMain(list, [](const UserInterfaceRequest&) { return std::unique_ptr<GenericUI>(); }), -1);
}

TEST(ConsoleControlHandler, TakesTheCancelEventsAndAsksTheDialogManager) {
    class CountingUI : public RecordingUI {
    public:
        int32_t confirmCancel() override { return ++asked, 0; }
        int asked = 0;
    } ui;
    for (uint32_t event : {Platform::kCtrlCEvent, Platform::kCtrlCloseEvent, Platform::kCtrlLogoffEvent,
                           Platform::kCtrlShutdownEvent})
        EXPECT_TRUE(consoleControlHandler(event, nullptr)) << event;  // no dialog manager yet: handled, nothing asked
    EXPECT_FALSE(consoleControlHandler(Platform::kCtrlBreakEvent, nullptr));
    DialogManager dialogs(nullptr, &ui, nullptr);
    EXPECT_TRUE(consoleControlHandler(Platform::kCtrlCEvent, &dialogs));
    EXPECT_TRUE(consoleControlHandler(Platform::kCtrlCEvent, nullptr));
    EXPECT_EQ(ui.asked, 1);
    EXPECT_FALSE(dialogs.isExitRequested());
}

// The handler a run registers reaches its dialog manager while the run lasts; the one left registered
// after it has no target (the manager is gone), so a late Ctrl+C touches nothing freed.
TEST_F(CommonMainRun, TheRegisteredHandlerCancelsThroughTheRunsDialogManagerOnlyDuringTheRun) {
    std::vector<Platform::ConsoleControlHandler> registered;
    int asked = 0;
    class CancelDuringRunUI : public RecordingUI {
    public:
        CancelDuringRunUI(std::vector<Platform::ConsoleControlHandler>& handlers, int& count)
            : handlers_(handlers), asked_(count) {}
        int32_t confirmCancel() override { return ++asked_, 0; }
        int32_t run(UIProcedure, void*, DialogManager*) override {
            if (handlers_.size() == 1)
                handlers_.back()(Platform::kCtrlCEvent);
            return 0;
        }

    private:
        std::vector<Platform::ConsoleControlHandler>& handlers_;
        int& asked_;
    };
    CmdParamList list;
    parseArguments(list, {"-gui=0"});
    const int32_t result = commonMain(
        list, [&](const UserInterfaceRequest&) { return std::make_unique<CancelDuringRunUI>(registered, asked); },
        [&](Platform::ConsoleControlHandler handler) { registered.push_back(std::move(handler)); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(registered.back()(Platform::kCtrlCEvent));
    EXPECT_EQ(asked, 1);
}

} // namespace
