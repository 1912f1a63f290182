#include "description/DefaultValueSources.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/CmdParamList.h"
#include "core/Pxml.h"
#include "core/SystemUtilsEnvironment.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "description/VariableManager.h"

namespace {

const char* orEmpty(const char* text) {
    return text ? text : "";
}

// [NAME] references expanded; false when nothing came out (a null or empty text expands to itself,
// or, with stopOnUninitialised, a reference to a variable that does not exist). Longer results are cut
// to the value size, as the store would cut them.
bool expandText(const DefaultValueContext& context, const char* text, bool stopOnUninitialised, std::string& out) {
    if (!text)
        return false;
    if (!*text) {
        out.clear();
        return true;
    }
    char buffer[kDefaultValueTextSize];
    if (context.variables.expandExpression(text, buffer, sizeof buffer, stopOnUninitialised) < 1)
        return false;
    out = buffer;
    return true;
}

// $NAME references replaced. A formula that does not expand whole (a name that is no variable, a
// result too long) is taken as written rather than cut where the expansion stopped.
std::string expandFormulaText(const DefaultValueContext& context, const char* formula) {
    char buffer[kDefaultValueTextSize];
    if (context.variables.expandFormula(orEmpty(formula), buffer, sizeof buffer))
        return buffer;
    return orEmpty(formula);
}

std::string normalizedPath(std::string path) {
    std::unique_ptr<char[]> buffer(new char[path.size() + 1]);
    std::memcpy(buffer.get(), path.c_str(), path.size() + 1);
    KUtils::normalizePath(buffer.get());
    return buffer.get();
}

// The Default attribute, when there is one, becomes value and default.
void useDefault(const DefaultValueElement& element, DefaultValueOutcome& outcome) {
    if (const char* fallback = element.attribute("Default"))
        outcome.set(fallback);
}

void readRegistry(const DefaultValueContext& context, const DefaultValueElement& element,
                  DefaultValueOutcome& outcome) {
    const char* place = element.attribute("RegPlace");
    const char* key = element.attribute("RegKey");
    if (place && key) {
        std::string expandedKey;
        if (!expandText(context, key, true, expandedKey))
            expandedKey = key;
        std::unique_ptr<char[]> data(new (std::nothrow) char[kRegistryValueSize]());
        if (data) {
            const char* valueName = orEmpty(element.text);
            const int32_t result =
                std::strchr(expandedKey.c_str(), '*')
                    ? context.installer.getWinRegValue(place, expandedKey.c_str(), valueName, data.get(),
                                                       kRegistryValueSize, element.attribute("PreferredKey"), '*',
                                                       false)
                    : context.installer.getWinRegStr(place, expandedKey.c_str(), valueName, data.get(),
                                                     kRegistryValueSize, false);
            if (result == 0) {
                outcome.set(data.get());
                return;
            }
        }
    }
    useDefault(element, outcome);
}

void readRegistryMatch(const DefaultValueContext& context, const DefaultValueElement& element,
                       DefaultValueOutcome& outcome) {
    const char* place = element.attribute("RegPlace");
    const char* key = element.attribute("RegKey");
    const char* matchKey = element.attribute("MatchKey");
    if (!place || !key || !matchKey) {
        logLine(context.log,
                "WARNING: Missing required attributes 'RegPlace', 'RegKey' and/or 'MatchKey' for registry value "
                "extraction (Variable: [%s])",
                element.name);
        useDefault(element, outcome);
        return;
    }
    KUtils::ErrorRecord* error = nullptr;
    PString* result = nullptr;
    context.installer.getWinRegStrMatch(error, result, place, key, matchKey, orEmpty(element.text),
                                        element.attribute("MatchValueName"), element.attribute("MatchValue"));
    if (!error) {
        outcome.set(orEmpty(PString::text(result)));
    } else {
        if (KUtils::getErrorCode(error) != 2) {
            PString* text = KUtils::getErrorText(error);
            logLine(context.log, "ERROR: Failed reading registry for registry_match value: %s", PString::text(text));
            PString::release(text);
        }
        useDefault(element, outcome);
    }
    KUtils::releaseError(error);
    PString::release(result);
}

void readInstallVariable(const DefaultValueContext& context, const DefaultValueElement& element,
                         DefaultValueOutcome& outcome) {
    const char* appName = element.attribute("AppName");
    if (appName && element.text && *element.text) {
        char logPath[kDefaultValueTextSize] = {};
        if (context.installer.getUninstallCommandLine(appName, logPath, sizeof logPath) && *logPath) {
            char value[kDefaultValueTextSize] = {};
            if (context.installer.parseLogVariables(logPath, element.text, value, sizeof value) == 1) {
                outcome.set(value);
                return;
            }
        }
    }
    useDefault(element, outcome);
}

void readInstalledApplication(const DefaultValueContext& context, const DefaultValueElement& element,
                              DefaultValueOutcome& outcome) {
    const char* fallback = element.attribute("Default");
    const std::string notInstalled = fallback ? fallback : "0";
    const bool installed =
        element.text && *element.text && context.installer.isApplicationRegistered(element.text, 0);
    outcome.set(installed ? "1" : notInstalled, notInstalled);
}

void readFormulaValue(const DefaultValueContext& context, const DefaultValueElement& element,
                      DefaultValueOutcome& outcome) {
    outcome.set(expandFormulaText(context, element.text));
    outcome.hasFormula = true;
    outcome.formula = orEmpty(element.text);
    if (const char* recalculate = element.attribute("Recalculate")) {
        if (recalculate[0] == '0' || context.variables.evaluateCondition(recalculate) == 0)
            outcome.keepsRecalculate = false;
    }
    if (element.keepsOldValue) {
        char old[kDefaultValueTextSize] = {};
        context.variables.getValue(element.name, old, sizeof old);
        if (normalizedPath(old) != normalizedPath(outcome.value))
            outcome.keepsRecalculate = false;
    }
}

void readExpandedText(const DefaultValueContext& context, const DefaultValueElement& element,
                      DefaultValueOutcome& outcome) {
    const char* fallback = element.attribute("Default");
    std::string expanded;
    if (expandText(context, element.text, fallback != nullptr, expanded)) {
        outcome.set(expanded);
        return;
    }
    if (!fallback) {
        logLine(context.log, "WARNING: Could not expand variable (and no default provided): %s with expression: %s",
                element.name, orEmpty(element.text));
        return;
    }
    if (!expandText(context, fallback, false, expanded)) {
        logLine(context.log, "WARNING: Could not expand default variable: %s with expression: %s", element.name,
                fallback);
        expanded = fallback;
    }
    outcome.set(expanded);
}

void readRunningProgram(const DefaultValueContext& context, const DefaultValueElement& element,
                        DefaultValueOutcome& outcome) {
    std::string directory;
    const char* directoryAttribute = element.attribute("Directory");
    if (directoryAttribute) {
        if (!expandText(context, directoryAttribute, false, directory))
            directory = directoryAttribute;
        directory = normalizedPath(directory);
    }
    const bool running = element.text && *element.text &&
                         context.installer.isAppRunning(element.text, directoryAttribute ? directory.c_str() : nullptr);
    outcome.set(running ? "1" : "0");
}

// Index of the last argument of that name (case ignored), or -1.
int lastArgument(const CmdParamList& arguments, const char* name) {
    int last = -1;
    for (int index = arguments.findIndex(name, -1); index >= 0; index = arguments.findIndex(name, index))
        last = index;
    return last;
}

void readCommandLineArgument(const DefaultValueContext& context, const DefaultValueElement& element,
                             DefaultValueOutcome& outcome) {
    int found = -1;
    if (context.arguments) {
        const char* argumentName = element.attribute("ArgName");
        found = lastArgument(*context.arguments, argumentName ? argumentName : element.name);
        if (const char* alias = element.attribute("ArgAlias")) {
            const int aliasIndex = lastArgument(*context.arguments, alias);
            found = aliasIndex > found ? aliasIndex : found;
        }
    }
    if (found < 0) {
        outcome.set(orEmpty(element.text));
        return;
    }
    const char* value = context.arguments->getPair(found)->value;
    outcome.set(value && *value ? value : "1");
}

void readFileCheck(const DefaultValueContext& context, const DefaultValueElement& element,
                   DefaultValueOutcome& outcome) {
    const char* fallback = element.attribute("Default");
    const std::string notFound = fallback ? fallback : "0";
    const std::string path = normalizedPath(expandFormulaText(context, element.text));
    if (!path.empty() && KUtils::fileExists(path.c_str())) {
        outcome.set(path, notFound);
        return;
    }
    outcome.set(notFound);
    if (element.keepsOldValue)
        logLine(context.log, "WARNING: File check variables should NOT be used from previous installations!");
}

void readEnvironmentVariable(const DefaultValueContext&, const DefaultValueElement& element,
                             DefaultValueOutcome& outcome) {
    PString* value = nullptr;
    if (element.text && *element.text && KUtils::getEnvVariable(element.text, value)) {
        outcome.set(orEmpty(PString::text(value)));
    } else {
        const char* fallback = element.attribute("Default");
        outcome.set(orEmpty(fallback));
    }
    PString::release(value);
}

void readApplicationXmlData(const DefaultValueContext& context, const DefaultValueElement& element,
                            DefaultValueOutcome& outcome) {
    const char* appName = element.attribute("AppName");
    if (!appName || !*appName || !element.text || !*element.text) {
        logLine(context.log, "WARNING: Missing AppName attribute or data path for initializing value %s",
                element.name);
        useDefault(element, outcome);
        return;
    }
    KUtils::ErrorRecord* error = nullptr;
    PString* value = nullptr;
    context.installer.getAppXMLData(error, appName, element.text, value);
    const bool failed = error != nullptr;
    if (failed) {
        PString* text = KUtils::getErrorText(error);
        logLine(context.log, "WARNING: Failed extracting data from application XML: %s",
                PString::text(text) ? PString::text(text) : "<Unknown>");
        PString::release(text);
        KUtils::releaseError(error);
    }
    if (!failed && value)
        outcome.set(PString::text(value));
    else
        useDefault(element, outcome);
    PString::release(value);
}

struct SourceEntry {
    const char* dataType;
    DefaultValueSource source;
};

constexpr SourceEntry kSources[] = {
    {"registry", readRegistry},
    {"registry_match", readRegistryMatch},
    {"installvar", readInstallVariable},
    {"install_app", readInstalledApplication},
    {"value", readFormulaValue},
    {"expandvar", readExpandedText},
    {"checkproc", readRunningProgram},
    {"cmdlinearg", readCommandLineArgument},
    {"checkfile", readFileCheck},
    {"envvar", readEnvironmentVariable},
    {"install_xml_data", readApplicationXmlData},
};

} // namespace

const char* DefaultValueElement::attribute(const char* attributeName) const {
    return document.getAttribute(tag, attributeName);
}

DefaultValueSource findDefaultValueSource(const char* dataType) {
    if (!dataType)
        return nullptr;
    for (const SourceEntry& entry : kSources) {
        if (std::strcmp(entry.dataType, dataType) == 0)
            return entry.source;
    }
    return nullptr;
}

const char* declaredDefaultText(const DefaultValueElement& element) {
    const char* dataType = orEmpty(element.dataType);
    if (std::strcmp(dataType, "registry") == 0)
        return element.attribute("Default");
    if (std::strcmp(dataType, "checkproc") == 0)
        return "0";
    if (std::strcmp(dataType, "checkfile") == 0) {
        const char* fallback = element.attribute("Default");
        return fallback ? fallback : "0";
    }
    return element.text;
}
