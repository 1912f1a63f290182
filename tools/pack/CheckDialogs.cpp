// The dialog rules of the description check: the initialisation sequence must succeed in installation
// mode and, when the installation registers an uninstaller, in uninstallation mode; each dialog list is
// read again dialog by dialog so that what the installer's readers say is tied to its dialog's line; and
// each flow is walked forward with the default values, as an unattended run walks it, to see that it ends
// on a "Finish" dialog instead of shifting past the last one.
#include <cstring>
#include <string>

#include "core/Pxml.h"
#include "description/ButtonReader.h"
#include "description/DescriptionContext.h"
#include "description/DialogReader.h"
#include "description/FieldReader.h"
#include "description/Installer.h"
#include "description/StaticElementReader.h"
#include "description/TriggerReader.h"
#include "tools/pack/CapturedLog.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/ShownText.h"

namespace Pack {

namespace {

constexpr const char* kRegistration = "RegisterApplication";

const char* modeWord(CheckedMode mode) { return mode == CheckedMode::Install ? "installation" : "uninstallation"; }
const char* listName(CheckedMode mode) { return mode == CheckedMode::Install ? "Dialogs" : "UninstallDialogs"; }

// The dialog of the installation that registers the uninstaller, as a tag; -1 when none does.
int32_t registrationDialog(const Installer& installer) {
    for (const DialogRecord& dialog : installer.dialogs()) {
        if (std::strcmp(dialog.name, kRegistration) == 0)
            return dialog.node;
        for (const DialogRecord& sub : dialog.subDialogs) {
            if (std::strcmp(sub.name, kRegistration) == 0)
                return sub.node;
        }
    }
    return -1;
}

// The installer's own lines about one dialog element, read by its readers again with a log of their own.
void reportReaderMessages(CheckReport& report, const Installer& installer, int32_t node) {
    CapturedLog log;
    DescriptionContext context = installer.descriptionContext();
    context.log = &log;
    DialogRecord dialog;
    readDialogAttributes(context, dialog, node);
    readFields(context, dialog);
    readStaticElements(context, dialog);
    readButtons(context, dialog);
    readTriggers(context, dialog);
    if (dialog.hasSubDialogs())
        readSubDialogs(context, dialog);
    for (const std::string& line : log.takeLines()) {
        if (line.rfind("WARNING: ", 0) == 0)
            report.warning(node, line.substr(9));
        else if (line.rfind("ERROR: ", 0) == 0)
            report.error(node, line.substr(7));
    }
}

void reportEveryDialog(CheckReport& report, const char* list) {
    const PXML& document = report.document();
    const int32_t element = document.findNextTagByName(list, -1);
    if (element < 0)
        return;
    PIntArray children;
    document.getChildTags(element, children);
    for (int32_t child : children)
        reportReaderMessages(report, report.install().installer(), child);
}

// Why the initialisation sequence of a mode failed, at the element that made it fail.
void reportFailedInitialisation(CheckReport& report, CheckedModel& model, const std::string& consequence) {
    const PXML& document = report.document();
    const int32_t root = report.root();
    if (document.findNextTagByName("ProductDesc", -1) < 0) {
        report.error(root, "the description has no ProductDesc element: " + consequence);
    } else if (model.logged("ERROR: Getting dialogs info. Aborting!")) {
        // A dialog whose sub-dialogs cannot be read is reported with that dialog's messages.
        if (document.findNextTagByName(listName(model.mode()), -1) < 0)
            report.error(root, std::string("the description has no ") + listName(model.mode()) + " element: " +
                                   consequence);
    } else if (model.logged("ERROR: Parsing XML UI configurations failed")) {
        report.error(document.findNextTagByName("UIConfiguration", -1),
                     "the installer cannot read the UIConfiguration element: " + consequence);
    } else if (document.findNextTagByName("DefValues", -1) < 0) {
        report.error(root, "the description has no DefValues element: " + consequence);
    } else {
        std::string reason = "the installer's initialisation fails";
        for (const std::string& line : model.log()) {
            if (line.rfind("ERROR: ", 0) == 0)
                reason += " (" + line.substr(7) + ")";
        }
        report.error(root, reason + ": " + consequence);
    }
}

bool holds(const Installer& installer, const char* condition) {
    return const_cast<Installer&>(installer).getVariableManager()->evaluateCondition(condition) != 0;
}

bool isFinish(const DialogRecord& dialog) { return (dialog.flags & kDialogFinish) != 0; }

// Walks the flow forward as Next does, with the default values; reports where it runs past the end.
void walkFlow(CheckReport& report, CheckedModel& model) {
    const Installer& installer = model.installer();
    const DialogList& dialogs = installer.dialogs();
    const PXML& document = report.document();
    if (dialogs.count == 0) {
        report.error(document.findNextTagByName(listName(model.mode()), -1),
                     std::string("the ") + listName(model.mode()) + " element holds no dialog: the " +
                         modeWord(model.mode()) + " has nothing to show");
        return;
    }
    int32_t dialog = 0;
    int32_t sub = dialogs[0].hasSubDialogs() ? 0 : -1;
    bool skipped = false;  // the sub-dialog reached is passed over: its condition does not hold
    for (;;) {
        const DialogRecord& current = dialogs[dialog];
        if (current.hasSubDialogs() && current.subDialogs.count == 0) {
            report.error(current.node, std::string("the dialog <") + current.name +
                                           "> has HasSubDialogs but no sub-dialog: the " + modeWord(model.mode()) +
                                           " ends there with \"Bad dialog next shifting\"");
            return;
        }
        const DialogRecord& shown = sub >= 0 ? current.subDialogs[sub] : current;
        if (!skipped && (isFinish(current) || isFinish(shown)))
            return;
        if (sub >= 0 && sub < current.subDialogs.count - 1) {
            ++sub;
            skipped = !holds(installer, current.subDialogs[sub].condition);
            continue;
        }
        skipped = false;
        int32_t next = dialog + 1;
        while (next < dialogs.count && !holds(installer, dialogs[next].condition))
            ++next;
        if (next >= dialogs.count) {
            report.error(shown.node, std::string("leaving the dialog <") + shown.name +
                                         "> forward goes past the last dialog: the " + modeWord(model.mode()) +
                                         " never reaches a dialog with Special=\"Finish\" and ends with \"Bad "
                                         "dialog next shifting\"");
            return;
        }
        dialog = next;
        sub = dialogs[dialog].hasSubDialogs() ? 0 : -1;
    }
}

} // namespace

void checkDialogs(CheckReport& report) {
    CheckedModel& install = report.install();
    CheckedModel& uninstall = report.uninstall();
    reportEveryDialog(report, "Dialogs");
    reportEveryDialog(report, "UninstallDialogs");
    if (install.embeddedOnly() && install.initialisationResult() == 0) {
        report.warning(report.root(), "the description has no Dialogs: it installs only as an embedded "
                                      "installation of another (InstallationBinary)");
        return;
    }
    if (install.initialisationResult() != 0) {
        reportFailedInitialisation(report, install, "the installer stops before the first dialog");
        return;
    }
    walkFlow(report, install);
    const int32_t registration = registrationDialog(install.installer());
    const bool hasUninstallDialogs = report.document().findNextTagByName("UninstallDialogs", -1) >= 0;
    if (registration >= 0 && !hasUninstallDialogs) {
        report.error(registration, "the installation registers an uninstaller here, but the description has no "
                                   "UninstallDialogs: the uninstallation fails with \"Exctacting information for "
                                   "installation failed.\"");
        return;
    }
    if (registration < 0 && !hasUninstallDialogs)
        return;
    if (uninstall.initialisationResult() != 0) {
        reportFailedInitialisation(report, uninstall, "the uninstallation cannot start");
        return;
    }
    walkFlow(report, uninstall);
}

} // namespace Pack
