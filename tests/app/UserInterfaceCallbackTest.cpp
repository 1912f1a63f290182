/*
 * Runs the user interface callback with a command line that unpacks into C:\Out, where a file
 * named test_permissions.txt already lies. The options travel from the parameter list into
 * CommandLineArguments, and the context carries both to the callback, together with the log,
 * installer, interface and dialog manager.
 */
#include "app/UserInterfaceCallback.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CallbackContext.h"
#include "app/CommandLineArguments.h"
#include "core/CmdParamList.h"
#include "core/PFileConsole.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogManagerTestSupport.h"

namespace {

class UserInterfaceCallback : public DialogRunFixture {};

TEST_F(UserInterfaceCallback, TheUnpackFolderTestNeverTouchesAFileItDidNotMake) {
    open(description("<Welcome/>", "<FN Dest='[INSTALLDIR]' Alias='readme'>readme.txt</FN>"), {{"readme", "read me"}});
    writeHostFile("drive_c/Out/test_permissions.txt", "the user's own file");
    CmdParamList parameters;
    parseArguments(parameters, {"-bin=C:\\Setup\\setup.exe", "-binaryOffset=1024", "-unpackInstall=C:\\Out"});
    CommandLineArguments arguments;
    for (int32_t i = 0; i < parameters.getCount(); ++i)
        arguments.applyOption(*parameters.getPair(i));
    // Set after the options are applied, so these values hold whatever the loop left there.
    arguments.gui = 0;
    arguments.quiet = 0;
    Wini run(true);
    ui.installer = &run;
    DialogManager runDialogs(&run, &ui, nullptr);
    ui.setDialogManager(&runDialogs);
    PFileConsole runLog;
    CallbackContext context{&parameters, &arguments, &runLog, &run, &ui, &runDialogs};

    EXPECT_EQ(userInterfaceCallback(&context), 0) << (ui.messages.empty() ? "" : ui.messages[0]);
    EXPECT_EQ(readHostFile("drive_c/Out/test_permissions.txt"), "the user's own file");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host("drive_c/Out")))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, hence the sort. The exact list also shows that no
    // extra file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"readme.txt", "test_permissions.txt"}));
    run.shutdown();
}

} // namespace
