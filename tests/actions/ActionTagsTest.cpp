/*
 * Checks the search for an action tag by name, which passes over tags inside the dialog
 * descriptions. The result is a tag index, or -1 when there is none, and it serves as the starting
 * point of the next search; the first search starts from -1.
 */
#include "actions/ActionTags.h"

#include <gtest/gtest.h>

#include "core/Pxml.h"

TEST(ActionTags, ATagInsideTheDialogsIsADialogNotTheTag) {
    PXML document;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(document.parseTextStrict(error,
                                       "<TarvoGroupInstallation><Dialogs><PostInstall/></Dialogs>"
                                       "<UninstallDialogs><PreUninstall/></UninstallDialogs>"
                                       "<Installation><PreUninstall><RunProgram>a.exe</RunProgram></PreUninstall>"
                                       "</Installation></TarvoGroupInstallation>",
                                       -1, PXML::kAllChecks),
              nullptr);
    EXPECT_EQ(findNextActionTag(document, "PostInstall", -1), -1);
    const int32_t tag = findNextActionTag(document, "PreUninstall", -1);
    // The next line uses the result as an index, so the test stops here on -1.
    ASSERT_GE(tag, 0);
    EXPECT_STREQ(document.getTag(document.getTag(tag)->parent)->name, "Installation");
    EXPECT_EQ(findNextActionTag(document, "PreUninstall", tag), -1);
    EXPECT_EQ(findNextActionTag(document, "", -1), -1);
}
