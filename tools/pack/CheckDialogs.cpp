// The dialog rules of the description check: the initialisation sequence must succeed in installation
// mode and, when the installation registers an uninstaller, in uninstallation mode; each dialog list is
// read again dialog by dialog so that what the installer's readers say is tied to the line of the element
// it is about; and each flow is walked forward with the default values, as an unattended run walks it, to
// see that it ends on a "Finish" dialog instead of shifting past the last one.
#include <cstring>
#include <set>
#include <string>

#include "core/Pxml.h"
#include "description/ButtonReader.h"
#include "description/DescriptionAttributes.h"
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

bool isInside(const PXML& document, int32_t tag, int32_t ancestor) {
    for (int32_t at = document.tags[tag].parent; at >= 0; at = document.tags[at].parent) {
        if (at == ancestor)
            return true;
    }
    return false;
}

bool attributeHolds(const PXML& document, int32_t tag, const char* name, const std::string& text) {
    const char* value = findAttribute(document, tag, name);
    return value && std::string(value).find(text) != std::string::npos;
}

// The element of a dialog (the dialog itself, its elements, its sub-dialogs and theirs) that a message of
// the installer's readers is about: the readers name what they read, not where; each element is given to
// one message only. The dialog itself when nothing fits.
class MessagePlaces {
public:
    MessagePlaces(const PXML& document, int32_t dialog) : document_(document), dialog_(dialog) {}

    int32_t placeOf(const std::string& message) {
        const std::string got = after(message, "got: ", ")");
        const std::string type = after(message, "trigger type = ", " (");
        const std::string moment = after(message, "trigger evaluation: ", " (");
        const std::string keyword = after(message, "special attribute encontered: ", "");
        if (message.find("RichEditText could be very slow") != std::string::npos)
            return pick([&](int32_t t) { return equalsNoCase(document_.tags[t].name, "RichEditText"); });
        if (message.find("Button tag with no specified coordinates") != std::string::npos)
            return pick([&](int32_t t) {
                return isButton(t) && (!findAttribute(document_, t, "x") || !findAttribute(document_, t, "y"));
            });
        if (message.find("button's style can be only one") != std::string::npos)
            return pick([&](int32_t t) { return isButton(t) && attributeHolds(document_, t, "Style", ";"); });
        if (message.find("trigger with no type nor specified value") != std::string::npos)
            return pick([&](int32_t t) { return isTrigger(t) && !triggerIsComplete(t); });
        if (!type.empty())
            return pick([&](int32_t t) { return isTrigger(t) && equalsNoCase(findAttribute(document_, t, "Type"), type.c_str()); });
        if (!moment.empty())
            return pick([&](int32_t t) { return isTrigger(t) && attributeHolds(document_, t, "EvaluateOn", moment); });
        if (!got.empty())
            return pick([&](int32_t t) { return attributeHolds(document_, t, "FontSize", got); });
        if (!keyword.empty())
            return pick([&](int32_t t) { return attributeHolds(document_, t, "Special", keyword); });
        return dialog_;
    }

private:
    static std::string after(const std::string& message, const std::string& lead, const std::string& end) {
        const std::size_t at = message.find(lead);
        if (at == std::string::npos)
            return "";
        const std::size_t start = at + lead.size();
        const std::size_t stop = end.empty() ? std::string::npos : message.find(end, start);
        return message.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    }

    bool isButton(int32_t tag) const { return equalsNoCase(document_.tags[tag].name, "Button"); }
    bool isTrigger(int32_t tag) const { return equalsNoCase(document_.tags[tag].name, "Trigger"); }

    // What the trigger reader keeps: a moment and, for the types that need one, a value.
    bool triggerIsComplete(int32_t tag) const {
        bool known = false;
        const uint32_t type = triggerTypeCode(findAttribute(document_, tag, "Type"), known);
        return findAttribute(document_, tag, "EvaluateOn") &&
               (!triggerTypeNeedsValue(type) || findAttribute(document_, tag, "Value"));
    }

    template <typename Fits>
    int32_t pick(Fits fits) {
        for (int32_t tag = dialog_; tag < document_.getTagCount(); ++tag) {
            if (tag != dialog_ && !isInside(document_, tag, dialog_))
                break;
            if (!used_.contains(tag) && fits(tag)) {
                used_.insert(tag);
                return tag;
            }
        }
        return dialog_;
    }

    const PXML& document_;
    int32_t dialog_;
    std::set<int32_t> used_;
};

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
    MessagePlaces places(report.document(), node);
    for (const std::string& line : log.takeLines()) {
        if (line.rfind("WARNING: ", 0) == 0)
            report.warning(places.placeOf(line), line.substr(9));
        else if (line.rfind("ERROR: ", 0) == 0)
            report.error(places.placeOf(line), line.substr(7));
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

bool checkDialogs(CheckReport& report) {
    CheckedModel& install = report.install();
    reportEveryDialog(report, "Dialogs");
    reportEveryDialog(report, "UninstallDialogs");
    if (install.embeddedOnly() && install.initialisationResult() == 0) {
        report.warning(report.root(), "the description has no Dialogs: it installs only as an embedded "
                                      "installation of another (InstallationBinary)");
        return false;
    }
    if (install.initialisationResult() != 0) {
        reportFailedInitialisation(report, install, "the installer stops before the first dialog");
        return false;
    }
    walkFlow(report, install);
    const int32_t registration = registrationDialog(install.installer());
    const bool hasUninstallDialogs = report.document().findNextTagByName("UninstallDialogs", -1) >= 0;
    if (registration >= 0 && !hasUninstallDialogs) {
        report.error(registration, "the installation registers an uninstaller here, but the description has no "
                                   "UninstallDialogs: the uninstallation fails with \"Exctacting information for "
                                   "installation failed.\"");
        return false;
    }
    return registration >= 0 || hasUninstallDialogs;
}

void checkUninstallDialogs(CheckReport& report, CheckedModel& uninstall) {
    if (uninstall.initialisationResult() != 0) {
        reportFailedInitialisation(report, uninstall, "the uninstallation cannot start");
        return;
    }
    walkFlow(report, uninstall);
}

} // namespace Pack
