// The ExternalUninstall dialog's step: the other makers' applications named by the dialog's
// ExternalLegacyApplication elements are found in the Uninstall key and their own uninstallers run; the
// condition attached to the dialog keeps the list, so that the dialog tells later whether they are gone.
#include "actions/ExternalInstallationCondition.h"

#include <cstring>
#include <string>
#include <vector>

#include "actions/windows/Wini.h"
#include "description/DialogRecord.h"
#include "description/ExternalSearch.h"
#include "description/InstallerUI.h"

bool ExternalInstallationCondition::isMet(Installer& installer) {
    for (const Application& application : applications_) {
        if (installer.isApplicationRegistered(application.keyName.c_str(), application.flags))
            return true;
    }
    return false;
}

namespace {

// The Arguments attribute expanded, or its text as written when the expansion gives nothing.
std::string expandedArguments(const VariableManager& variables, const char* arguments) {
    if (!arguments)
        return {};
    const int32_t needed = variables.expandExpression(arguments, nullptr, 0, false);
    if (needed < 1)
        return arguments;
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    variables.expandExpression(arguments, buffer.data(), buffer.size(), false);
    return buffer.data();
}

} // namespace

void Wini::uninstallExternalLegacy(const std::shared_ptr<ExternalInstallationCondition>& condition,
                                   DialogRecord& dialog, InstallerUI* ui) {
    dialog.conditionObject = condition;
    if (!condition || dialog.node < 0)
        return;
    PIntArray children{16};
    description_.getChildTags(dialog.node, children);
    for (int32_t i = 0; i < children.count; ++i) {
        const int32_t tag = children[i];
        const PXMLTag* element = description_.getTag(tag);
        const char* test = description_.getAttribute(tag, "Condition");
        if (!element || !element->name || std::strcmp(element->name, "ExternalLegacyApplication") != 0 ||
            !element->text || !*element->text || (test && variables_.evaluateCondition(test) == 0))
            continue;
        const ExternalSearch search = readExternalSearch(description_.getAttribute(tag, "Details"));
        std::vector<std::string> names;
        if (!search.substring) {
            if (isApplicationRegistered(element->text, search.flags))
                names.emplace_back(element->text);
        } else {
            PStringArray found{16};
            findRegisteredApplications(&found, element->text, description_.getAttribute(tag, "Publisher"),
                                       search.flags);
            for (int32_t n = 0; n < found.count; ++n) {
                if (PString::text(found[n]))
                    names.emplace_back(PString::text(found[n]));
            }
        }
        const std::string arguments = expandedArguments(variables_, description_.getAttribute(tag, "Arguments"));
        for (const std::string& name : names) {
            condition->add(name, search.flags);
            if (ui)
                ui->appendRunningText(("Uninstalling \"" + name + "\" ...").c_str(), true);
            uninstallApplication(name.c_str(), search.flags, ui, arguments.c_str());
        }
    }
}
