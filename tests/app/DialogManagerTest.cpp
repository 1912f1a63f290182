#include "app/DialogManager.h"

#include <gtest/gtest.h>

#include "tests/app/DialogManagerTestSupport.h"

namespace {

class AsynchronousDialogManager : public DialogRunFixture {
protected:
    void SetUp() override {
        DialogRunFixture::SetUp();
        ui.asynchronous = true;
        ui.graphical = 1;
    }
};

TEST_F(AsynchronousDialogManager, InitialisesAndInstallsOnAWorkerAndMovesOnWhenTheStepIsDone) {
    open(description("<Welcome/><CopyProgress Special='Busy;AutoNext'/><Finish Special='Finish'/>",
                     "<FN Dest='[INSTALLDIR]' Alias='readme'>readme.txt</FN>"),
         {{"readme", "read me"}});
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);
    };
    ASSERT_EQ(dialogs->initAndRunUI(error_), nullptr) << errorText();
    EXPECT_TRUE(ui.pageNames().empty());  // the interface starts on the event
    ASSERT_EQ(ui.takeEvent(), DialogManager::kInitialisedEvent);
    ASSERT_EQ(dialogs->runUI(error_), nullptr) << errorText();
    // The step runs on the worker: the flow waits on the copy dialog for its event.
    EXPECT_EQ(ui.pageNames(), (std::vector<std::string>{"Welcome", "CopyProgress"}));
    ASSERT_EQ(ui.takeEvent(), DialogManager::kStepDoneEvent);
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::StepRunning));
    dialogs->onInstallationFinished();
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::Idle));
    EXPECT_EQ(ui.pageNames().back(), "Finish");
    EXPECT_EQ(readHostFile("drive_c/Program Files/Flow Test/readme.txt"), "read me");
    EXPECT_EQ(dialogs->hasErrors(), 0);
}

TEST_F(AsynchronousDialogManager, AnInitialisationThatFailedOnTheWorkerClosesTheInterface) {
    open("<TarvoGroupInstallation><ProductDesc><Fullname>Broken</Fullname></ProductDesc></TarvoGroupInstallation>");
    ASSERT_EQ(dialogs->initAndRunUI(error_), nullptr) << errorText();
    ASSERT_EQ(ui.takeEvent(), DialogManager::kInitialisedEvent);
    dialogs->runUI(error_);
    EXPECT_EQ(KUtils::getErrorCode(error_), -1);
    EXPECT_NE(errorText().find("Failed to initialize the installer"), std::string::npos);
    EXPECT_TRUE(log.contains("Failed to initialize the installer: ")) << log.text;
    EXPECT_EQ(ui.closed, 1);
    EXPECT_TRUE(ui.pageNames().empty());
}

} // namespace
