// The interactive input provider: prompts, the answers it takes, and the end of the input as a cancel.
#include "console/UserInput.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/console/ScriptedConsole.h"

namespace {

using ConsoleInterface::User;

// Each call takes one scripted answer. An empty answer picks the shown default, "C:\App"; with an
// empty first default the second one, "C:\Raw", is offered and taken instead. A typed answer beats
// both. With both defaults empty the prompt has no brackets, and the empty answer still counts as
// a success, not as a cancel.
TEST(User, GetTextOffersTheDefaultAndTakesItForAnEmptyAnswer) {
    ScriptedConsole console({"", "", "C:\\Else", ""});
    User user(false, console);
    char buffer[64];
    EXPECT_TRUE(user.getText("Install to", buffer, sizeof buffer, "C:\\App", "C:\\Raw", true));
    EXPECT_STREQ(buffer, "C:\\App");
    EXPECT_TRUE(user.getText("Install to", buffer, sizeof buffer, "", "C:\\Raw", true));
    EXPECT_STREQ(buffer, "C:\\Raw");
    EXPECT_TRUE(user.getText("Install to", buffer, sizeof buffer, "C:\\App", nullptr, true));
    EXPECT_STREQ(buffer, "C:\\Else");
    EXPECT_TRUE(user.getText("Name", buffer, sizeof buffer, "", "", true));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(console.out, "Install to [C:\\App]: Install to [C:\\Raw]: Install to [C:\\App]: Name: ");
}

// Seven bytes hold six characters and the terminating zero, so "secret-password" comes back as
// "secret" and the call still succeeds. The console's own read writes nothing to out, so the
// newline after the prompt must come from the provider.
TEST(User, APasswordIsReadUnechoedAndCutToTheBuffer) {
    ScriptedConsole console({"secret-password"});
    User user(false, console);
    char buffer[7];
    EXPECT_TRUE(user.getText("Password", buffer, sizeof buffer, "", "", false));
    EXPECT_STREQ(buffer, "secret");
    EXPECT_EQ(console.echoes, std::vector<bool>{false});
    EXPECT_EQ(console.out, "Password: \n");
}

// Each row runs against a fresh console and provider. The default passed is 0, but no row holds an
// empty answer, so the typed text alone decides the result.
TEST(User, AskChoiceMatchesByTheModeAndAsksAgainUntilAnswered) {
    struct Case {
        const char* first;
        const char* second;
        // 0 ignores case, so "YES" matches "yes"; 1 compares it, so "ok" is refused for "OK".
        int32_t matchMode;
        // 1 lets the beginning of a choice stand for it, as "Can" does for "Cancel"; with 0 the
        // whole word is needed, so "O" is asked again.
        int32_t prefix;
        std::vector<std::string> answers;
        int32_t expected;
        // How many answers of the row are refused before one is accepted, counted by the hint that
        // each refusal prints.
        int retries;
    };
    const Case cases[] = {
        {"yes", "no", 0, 0, {"YES"}, 0, 0},
        {"yes", "no", 0, 0, {"No"}, 1, 0},
        {"yes", "no", 0, 0, {"y", "no"}, 1, 1},
        {"OK", "Cancel", 1, 1, {"O"}, 0, 0},
        {"OK", "Cancel", 1, 1, {"Can"}, 1, 0},
        {"OK", "Cancel", 1, 1, {"ok", "OK"}, 0, 1},
        {"OK", "Cancel", 1, 0, {"O", "Cancel"}, 1, 1},
        {"no", "not", 1, 1, {"n", "not"}, 1, 1},  // "n" names both
    };
    for (const Case& c : cases) {
        ScriptedConsole console(c.answers);
        User user(false, console);
        EXPECT_EQ(user.askChoice("Go on?", 0, c.first, c.second, c.matchMode, c.prefix), c.expected) << c.answers[0];
        size_t retries = 0;
        // The search restarts one character past the last hit, so every hint is counted once and
        // the loop ends when none is left.
        for (size_t at = console.out.find("Please, answer with"); at != std::string::npos;
             at = console.out.find("Please, answer with", at + 1))
            ++retries;
        EXPECT_EQ(retries, size_t(c.retries)) << c.answers[0];
    }
}

// The second argument is the index of the default: 0 puts the brackets around "yes", 1 around
// "no", and -1 around neither. The third question uses up two answers, the empty one and "yes".
TEST(User, AskChoiceShowsAndTakesItsDefault) {
    ScriptedConsole console({"", "", "", "yes"});
    User user(false, console);
    EXPECT_EQ(user.askChoice("Plug-ins?", 0, "yes", "no", 0, 0), 0);
    EXPECT_EQ(user.askChoice("Plug-ins?", 1, "yes", "no", 0, 0), 1);
    // Without a default an empty answer is asked again.
    EXPECT_EQ(user.askChoice("Plug-ins?", -1, "yes", "no", 0, 0), 0);
    // The prompt of the third question appears once and without a hint: an empty answer with no
    // default is simply read again, unlike a wrong word, which gets the hint.
    EXPECT_EQ(console.out, "Plug-ins? ([yes] or no): Plug-ins? (yes or [no]): Plug-ins? (yes or no): ");
}

// The list is numbered from 1 on screen while the result counts from 0, so the answer "3" gives 2.
// The default, index 1, is itself disabled here, so the prompt does not offer it. "2", "x" and "9"
// are each refused, and the prompt is written again after every refusal.
TEST(User, AskListNumbersTheOptionsAndRefusesDisabledOnes) {
    ScriptedConsole console({"2", "x", "9", "3"});
    User user(false, console);
    PStringArray options;
    for (const char* text : {"Typical", "Custom", "Minimal"}) {
        // The array has to grow before its new last slot can be assigned.
        options.setCount(options.count + 1);
        PString::assign(options[options.count - 1], text);
    }
    const uint8_t enabled[] = {1, 0, 1};
    EXPECT_EQ(user.askList("Set-up type", 1, options, enabled), 2);
    EXPECT_EQ(console.out, "Set-up type\n  1) Typical\n  2) Custom\n  3) Minimal\n"
                           "Enter your choice [1-3]: Choice 2 is disabled, choose something else!\n"
                           "Enter your choice [1-3]: Please, answer with a number (1 to 3)\n"
                           "Enter your choice [1-3]: Please, answer with a number (1 to 3)\n"
                           "Enter your choice [1-3]: ");
}

TEST(User, AskListTakesAValidDefaultForAnEmptyAnswer) {
    ScriptedConsole console({""});
    User user(false, console);
    PStringArray options;
    options.setCount(2);
    PString::assign(options[0], "A");
    PString::assign(options[1], "B");
    // With a null enabled array the default is accepted as selectable. Index 1 is shown to the
    // user as 2.
    EXPECT_EQ(user.askList("Pick", 1, options, nullptr), 1);
    EXPECT_NE(console.out.find("Enter your choice [1-2, default is 2]: "), std::string::npos);
}

// The first read fails because the script is empty, and the provider remembers this as a cancel.
// The default "dflt" is not taken, since a missing answer differs from an empty one. The later
// questions return their cancel result at once.
TEST(User, TheEndOfTheInputIsACancelOfThisAndEveryLaterQuestion) {
    ScriptedConsole console;
    User user(false, console);
    char buffer[16] = "x";
    EXPECT_FALSE(user.getText("Name", buffer, sizeof buffer, "dflt", "", true));
    EXPECT_TRUE(user.isCancelled());
    // No question loops on an input that is gone.
    EXPECT_EQ(user.askChoice("Go on?", -1, "yes", "no", 0, 0), -1);
    PStringArray options;
    options.setCount(1);
    PString::assign(options[0], "A");
    EXPECT_EQ(user.askList("Pick", -1, options, nullptr), -1);
    user.waitForEnter("Press Enter");
    // One read in total: after the cancel neither the questions nor waitForEnter go back to the
    // console.
    EXPECT_EQ(console.reads, 1);
}

TEST(User, CancelClosesTheInput) {
    ScriptedConsole console({"yes"});
    User user(false, console);
    user.cancel();
    EXPECT_TRUE(console.closed);
    // Neither the waiting "yes" nor the default 0 is used once the user has cancelled.
    EXPECT_EQ(user.askChoice("Go on?", 0, "yes", "no", 0, 0), -1);
}

// The text of the line does not matter; any line ends the wait, and one is enough.
TEST(User, ShowInformationWaitsForALine) {
    ScriptedConsole console({"whatever comes"});
    User user(false, console);
    user.showInformation("C:\\ : Free space 1.0 GB");
    EXPECT_EQ(console.out, "C:\\ : Free space 1.0 GB\nPress Enter to continue...");
    EXPECT_EQ(console.reads, 1);
    EXPECT_TRUE(user.finish(false));
}

} // namespace
