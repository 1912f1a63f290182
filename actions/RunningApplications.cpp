// The running-applications elements of a dialog (actions/DialogStepServices.h): TerminateApp stops an
// application through the installer's stopApplication, TerminateSequence runs the programs of an
// installation tag, TestApp lists an application whose running state the dialog then tests.
#include "actions/DialogStepServices.h"

#include <string>
#include <vector>

#include "actions/windows/Wini.h"
#include "description/DescriptionAttributes.h"
#include "description/DialogRecord.h"

void Wini::terminateApps(std::vector<RunningApplication>& applications, const DialogRecord& dialog,
                         InstallerUI* ui) {
    applications.clear();
    PIntArray children;
    if (dialog.node < 0 || description_.getChildTags(dialog.node, children) != 0)
        return;
    for (const int32_t child : children) {
        const PXMLTag& tag = description_.tags[child];
        const char* condition = findAttribute(description_, child, "Condition");
        if ((condition && variables_.evaluateCondition(condition) == 0) || !tag.text || !*tag.text)
            continue;
        const char* directoryText = findAttribute(description_, child, "Directory");
        char directory[kPathSize] = {};
        if (directoryText)
            variables_.expandExpression(directoryText, directory, sizeof directory, false);
        if (equalsNoCase(tag.name, "TerminateApp")) {
            const bool isService = equalsNoCase(findAttribute(description_, child, "Service"), "true");
            stopApplication(tag.text, isService, directoryText ? directory : nullptr);
        } else if (std::string(tag.name) == "TerminateSequence") {
            runFiles(ui, tag.text);
        } else if (std::string(tag.name) == "TestApp") {
            applications.push_back({tag.text, directory, 0});
        }
    }
}
