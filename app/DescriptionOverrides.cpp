#include "app/DescriptionOverrides.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "app/GenericUI.h"
#include "core/CmdParamList.h"
#include "core/PConsole.h"
#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"

namespace {

constexpr uint64_t kDetailUntitled = 1;
constexpr uint64_t kDetailRequired = 2;

struct FilterState {
    bool exists = false;
    AcceptedNames accepted;
    std::string title;
    bool hasTitle = false;
    std::string body = "Unrecognized command line arguments: ";
    bool listNames = true;
};

[[gnu::format(printf, 2, 3)]] void warn(const Installer& installer, const char* format, ...) {
    PConsole* log = installer.getLogSink();
    if (!log)
        return;
    va_list arguments;
    va_start(arguments, format);
    log->printV(format, arguments);
    va_end(arguments);
}

bool hasAttributes(const PXML& xml, int32_t tag) {
    const PXMLTag* element = xml.getTag(tag);
    return element && element->attributes && element->attributes->count() > 0;
}

bool holds(Installer& installer, const char* condition) {
    return !condition || installer.getVariableManager()->evaluateCondition(condition) != 0;
}

const char* childText(const PXML& xml, int32_t parent, const char* name) {
    const int32_t child = xml.findNextChildTag(parent, name, -1);
    return child < 0 ? nullptr : xml.tags[child].text;
}

std::string expanded(Installer& installer, const char* text) {
    if (!text)
        return {};
    PString* result = nullptr;
    std::string value = installer.getVariableManager()->expand(text, result, false) >= 1 && PString::text(result)
                            ? PString::text(result)
                            : text;
    PString::release(result);
    return value;
}

void readFilter(Installer& installer, const PXML& xml, int32_t filter, FilterState& state) {
    const bool attributed = hasAttributes(xml, filter);
    if (attributed && !holds(installer, xml.getAttribute(filter, "Condition")))
        return;
    state.exists = true;
    for (int32_t arg = xml.findNextChildTag(filter, "Arg", -1); arg >= 0; arg = xml.findNextChildTag(filter, "Arg", arg)) {
        const char* name = xml.tags[arg].text;
        if (!name || !*name)
            warn(installer, "WARNING: Empty argument filter passed.");
        else
            state.accepted.insert(name);
    }
    if (const char* title = childText(xml, filter, "Title"); title && *title) {
        state.title = title;
        state.hasTitle = true;
    }
    if (const char* body = childText(xml, filter, "Body"); body && *body)
        state.body = body;
    state.listNames = !attributed || holds(installer, xml.getAttribute(filter, "List"));
}

// The command line's names that no filter accepts, in command-line order.
std::vector<std::string> rejectedNames(const CmdParamList& parameters, const AcceptedNames& accepted) {
    std::vector<std::string> rejected;
    for (int32_t i = 0; i < parameters.getCount(); ++i) {
        const CmdParamPair* pair = parameters.getPair(i);
        if (!pair || !pair->name || !*pair->name || std::strcmp(pair->name, "bin") == 0 || accepted.contains(pair->name))
            continue;
        rejected.push_back(pair->name);
    }
    return rejected;
}

// The first parameter named `name` (case ignored), or null.
const CmdParamPair* findArgument(const CmdParamList& parameters, const char* name) {
    if (!name || !*name)
        return nullptr;
    return parameters.getPair(parameters.findIndex(name, -1));
}

bool valueListed(const char* values, const char* value) {
    return KUtils::findItemsInList(values, value, ';') != 0;
}

} // namespace

KUtils::ErrorRecord* showOverrideMessage(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui,
                                         const char* body, const char* title, const char* exitCode, uint64_t details,
                                         bool isError) {
    const std::string message = expanded(installer, body);
    const std::string heading = expanded(installer, title);
    if (ui)
        ui->showMessage(message.c_str(), title ? heading.c_str() : nullptr, isError ? 2 : 0,
                        (details & kDetailUntitled) ? GenericUI::kMessageUntitled : 0);
    if (exitCode && *exitCode) {
        if (ui)
            ui->setResult(KUtils::strToInt(exitCode));
        KUtils::makeStopChain(error);
    }
    return error;
}

KUtils::ErrorRecord* applyArgumentOverride(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui,
                                           int32_t tag, AcceptedNames* accepted) {
    const PXML& xml = installer.description();
    if (!hasAttributes(xml, tag) || !holds(installer, xml.getAttribute(tag, "Condition")))
        return error;
    const char* name = xml.getAttribute(tag, "Name");
    const char* action = xml.getAttribute(tag, "Action");
    if (!name || !*name || !action || !*action)
        return error;
    const char* shortName = xml.getAttribute(tag, "ShortName");
    if (accepted) {
        accepted->insert(name);
        if (shortName && *shortName)
            accepted->insert(shortName);
    }
    const char* detailText = xml.getAttribute(tag, "Details");
    const uint64_t details = detailText ? KUtils::findItemsInList(detailText, "untitled;required", ';') : 0;
    const CmdParamList& parameters = *installer.getArgumentList();
    const CmdParamPair* argument = findArgument(parameters, name);
    if (!argument)
        argument = findArgument(parameters, shortName);
    if (!argument && !(details & kDetailRequired))
        return error;

    const char* body = childText(xml, tag, "Body");
    const char* title = nullptr;
    if (body)
        title = childText(xml, tag, "Title");
    else
        body = xml.tags[tag].text;
    const char* exitCode = xml.getAttribute(tag, "ExitCode");
    if (!argument)
        return showOverrideMessage(installer, error, ui, body, title, exitCode, details, true);
    if (equalsNoCase(action, "print")) {
        if (!body || !*body) {
            warn(installer, "WARNING: Empty message for command line override with name: %s", name);
            return error;
        }
        return showOverrideMessage(installer, error, ui, body, title, exitCode, details, false);
    }
    if (equalsNoCase(action, "verify")) {
        const char* values = xml.getAttribute(tag, "Values");
        if (!values || !*values) {
            warn(installer, "WARNING: Argument verification is missing Values attribute!");
            return error;
        }
        if (argument->value && *argument->value && valueListed(values, argument->value))
            return error;
        return showOverrideMessage(installer, error, ui, body, title, exitCode, details, true);
    }
    warn(installer, "WARNING: Unknown action was passed to a command line override: %s (arg: %s)", action, name);
    return error;
}

KUtils::ErrorRecord* executeCommandLineOverrides(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui) {
    const PXML& xml = installer.description();
    if (xml.getTagCount() == 0 || !installer.getArgumentList())
        return KUtils::makeError(error, "Installer::executeCommandLineOverrides", -1,
                                 "Incomplete initialization for command line overrides.");
    const int32_t overrides = xml.findTag("TarvoGroupInstallation/CommandLineOverrides", -1, nullptr);
    if (overrides < 0)
        return error;
    FilterState filter;
    for (int32_t child = xml.findNextChildTag(overrides, "Filter", -1); child >= 0;
         child = xml.findNextChildTag(overrides, "Filter", child))
        readFilter(installer, xml, child, filter);

    PIntArray children(16);
    xml.getChildTags(overrides, children);
    for (int32_t i = 0; i < children.count; ++i) {
        const int32_t child = children[i];
        const char* name = xml.tags[child].name;
        if (std::strcmp(name, "Argument") == 0) {
            if (applyArgumentOverride(installer, error, ui, child, filter.exists ? &filter.accepted : nullptr))
                return error;
        } else if (std::strcmp(name, "Static") != 0 && std::strcmp(name, "Filter") != 0) {
            warn(installer, "WARNING: Unrecognized tag in <CommandLineOverrides>: %s", name);
        }
    }
    if (!filter.exists)
        return error;
    const std::vector<std::string> rejected = rejectedNames(*installer.getArgumentList(), filter.accepted);
    if (rejected.empty())
        return error;
    std::string message = expanded(installer, filter.body.c_str());
    if (filter.listNames) {
        message += "\n  ";
        for (size_t i = 0; i < rejected.size(); ++i)
            message += (i ? ", " : "") + rejected[i];
    }
    const std::string title = expanded(installer, filter.title.c_str());
    if (ui) {
        ui->showMessage(message.c_str(), filter.hasTitle ? title.c_str() : nullptr, 2, 0);
        ui->setResult(-2);
    }
    return KUtils::makeStopChain(error);
}
