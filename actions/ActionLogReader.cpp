#include "actions/ActionLogReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "core/PConsole.h"
#include "core/SystemUtilsFiles.h"
#include "core/TextFunctions.h"
#include "description/Installer.h"
#include "description/VariableManager.h"
#include "description/VariableRecord.h"

namespace ActionLogReader {

namespace {

constexpr const char* kParseSource = "Installer::parseInstallationLog";
constexpr const char* kValuesSource = "Installer::initValuesFromLogFile";
constexpr const char* kWrapperSource = "Installer::initValuesFromLogWrapper";

bool beginsWith(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

// The list of the first kind word the line begins with, or null.
PStringArray* listForLine(ParsedActionLog& log, const char* line) {
    struct Kind {
        const char* word;
        PStringArray ParsedActionLog::*list;
    };
    static constexpr Kind kKinds[] = {
        {ActionLog::kModifyFile, &ParsedActionLog::modifyFile},
        {ActionLog::kDirectory, &ParsedActionLog::directories},
        {ActionLog::kFile, &ParsedActionLog::files},
        {ActionLog::kEnvironment, &ParsedActionLog::environment},
        {ActionLog::kIni, &ParsedActionLog::ini},
        {ActionLog::kShortcut, &ParsedActionLog::shortcuts},
        {ActionLog::kFirewall, &ParsedActionLog::firewall},
        {ActionLog::kVariable, &ParsedActionLog::variables},
        {ActionLog::kRegistryKey, &ParsedActionLog::registryKeys},
        {ActionLog::kRegistryValue, &ParsedActionLog::registryValues},
    };
    for (const Kind& kind : kKinds) {
        if (beginsWith(line, kind.word))
            return &(log.*kind.list);
    }
    return nullptr;
}

// The next line, trimmed of white space at both ends; false at the end of the file.
bool readTrimmedLine(std::FILE* file, std::string& line) {
    if (!ActionLog::readLine(file, line))
        return false;
    KUtils::trim(line.data());
    line.resize(std::strlen(line.c_str()));
    return true;
}

bool append(PStringArray& list, const char* line) {
    if (!list.setCount(list.count + 1))
        return false;
    PString::assign(list[list.count - 1], line);
    return true;
}

} // namespace

KUtils::ErrorRecord* parseInstallationLog(KUtils::ErrorRecord*& error, const char* path, ParsedActionLog& log,
                                          PConsole* sink) {
    if (!path || !*path)
        return KUtils::makeError(error, kParseSource, -1, "The path to the installation log is nullptr or empty");
    std::FILE* file = KUtils::fopenUtf8(path, "rb");
    if (!file) {
        PString* reason = KUtils::getErrnoText(errno);
        KUtils::makeError(error, kParseSource, -1, "Failed to open the uninstallation log file: %s (error: %s)",
                          path, PString::text(reason) ? PString::text(reason) : "");
        PString::release(reason);
        return error;
    }
    if (sink)
        sink->print("Parsing installation log");
    log.clear();

    std::string line;
    // Both path lines share one buffer: an empty file leaves both empty, a file of one line gives that
    // line twice.
    for (PString** target : {&log.descriptionPath, &log.backupPath}) {
        std::string read;
        if (readTrimmedLine(file, read))
            line = read;
        PString::assign(*target, line.c_str());
    }
    int32_t stored = 0;
    bool outOfMemory = false;
    while (readTrimmedLine(file, line)) {
        PStringArray* list = listForLine(log, line.c_str());
        if (!list)
            continue;
        if (!append(*list, line.c_str())) {
            outOfMemory = true;
            break;
        }
        ++stored;
    }
    std::fclose(file);
    if (outOfMemory) {
        log.clear();
        return KUtils::makeError(error, kParseSource, -1, "Failed to allocate memory for the installation log");
    }
    log.parserValue = stored;
    log.parsed = 1;
    return error;
}

int32_t scanVariableLine(const char* line, char* name, char* value) {
    name[0] = '\0';
    value[0] = '\0';
    static_assert(kVariableNameSize == 1024 && kVariableValueSize == 1560, "widths of the pattern below");
    const int fields = std::sscanf(line, "VAR\t%1023[^\t]\t%1559[^\t]", name, value);
    return fields < 0 ? 0 : fields;
}

KUtils::ErrorRecord* initValuesFromLogFile(KUtils::ErrorRecord*& error, const ParsedActionLog& log,
                                           VariableManager& variables) {
    if (!log.parsed)
        return KUtils::makeError(error, kValuesSource, -1,
                                 "ERROR: Could not initialize values from log file, because the log is not parsed!");
    char name[kVariableNameSize];
    char value[kVariableValueSize];
    for (int32_t i = 0; i < log.variables.count; ++i) {
        const char* line = PString::text(log.variables[i]);
        if (!line)
            line = "";
        const int32_t fields = scanVariableLine(line, name, value);
        if (fields != 1 && fields != 2)
            return KUtils::makeError(error, kValuesSource, -1,
                                     "ERROR: Format error in variable format in log file (Read buff: %s)", line);
        variables.setValue(name, value);
    }
    return error;
}

KUtils::ErrorRecord* initValuesFromLogWrapper(KUtils::ErrorRecord*& error, Installer& installer,
                                              ParsedActionLog& log) {
    char productName[1024] = {};
    if (installer.getProductName(productName, sizeof productName) != 0)
        return KUtils::makeError(error, kWrapperSource, -1, "ERROR: Obtaining app name");
    char logPath[Installer::kPathSize] = {};
    if (!installer.getUninstallCommandLine(productName, logPath, sizeof logPath) || !*logPath)
        return KUtils::makeError(error, kWrapperSource, -1, "ERROR: Obtaining actionlog filename (%s)",
                                 productName);
    VariableManager* variables = installer.getVariableManager();
    if (!installer.parseInstallationLog(error, logPath) && variables)
        initValuesFromLogFile(error, log, *variables);
    log.clear();
    return error;
}

int32_t parseLogVariables(const char* path, const char* name, char* value, int32_t valueSize) {
    if (!path || !name || !value || valueSize < 1)
        return 0;
    std::FILE* file = KUtils::fopenUtf8(path, "r");
    if (!file)
        return 0;
    std::string line;
    int count = 0;
    bool counted = false;
    while (!counted && ActionLog::readLine(file, line)) {
        if (line.find(ActionLog::kVariableCount) != std::string::npos) {
            counted = true;
            if (std::sscanf(line.c_str(), "NUMVARS\t%i", &count) != 1)
                count = 0;
        }
    }
    int32_t found = 0;
    char foundName[kVariableNameSize];
    char foundValue[kVariableValueSize];
    for (int i = 0; counted && i < count && !found && ActionLog::readLine(file, line); ++i) {
        while (!line.empty() && (line.back() == ' ' || (line.back() >= '\t' && line.back() <= '\r')))
            line.pop_back();
        if (scanVariableLine(line.c_str(), foundName, foundValue) == 2 && std::strcmp(foundName, name) == 0) {
            std::snprintf(value, static_cast<size_t>(valueSize), "%s", foundValue);
            found = 1;
        }
    }
    std::fclose(file);
    return found;
}

} // namespace ActionLogReader
