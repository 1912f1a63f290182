#include "actions/ActionLog.h"

#include <cstring>
#include <memory>

#include "core/PConsole.h"
#include "core/SystemUtilsFiles.h"
#include "description/ControlVariables.h"
#include "description/Installer.h"
#include "description/InstallerRecords.h"
#include "description/VariableRecord.h"

namespace ActionLog {

namespace {

constexpr size_t kLineEndLength = 2;

bool holdsLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// One line; false when the sink could not take all of it.
bool printWhole(PConsole& sink, const char* line) {
    const uint64_t failedBefore = sink.failedWriteCount();
    sink.print("%s", line);
    return sink.failedWriteCount() == failedBefore;
}

} // namespace

KUtils::ErrorRecord* openSink(KUtils::ErrorRecord*& error, PConsole& sink, const char* path, uint32_t mode) {
    if (sink.open(error, path, mode))
        return error;
    sink.prefixFlags = 0;
    return error;
}

bool isFieldText(const char* text) { return text && !std::strpbrk(text, "\t\r\n"); }

KUtils::ErrorRecord* writeRecord(KUtils::ErrorRecord*& error, PConsole& sink, const char* kind,
                                 const char* const* fields, size_t fieldCount) {
    constexpr const char* kSource = "ActionLog::writeRecord";
    if (!isFieldText(kind) || !*kind)
        return KUtils::makeError(error, kSource, -1, "Invalid record kind");
    std::string line = kind;
    for (size_t index = 1; index <= fieldCount; ++index) {
        const char* field = fields ? fields[index - 1] : nullptr;
        if (!isFieldText(field))
            return KUtils::makeError(error, kSource, -1, "Field %zu of a %s record holds a TAB or a line break",
                                     index, kind);
        if (!*field && index < fieldCount)
            return KUtils::makeError(error, kSource, -1, "Field %zu of a %s record is empty", index, kind);
        line += '\t';
        line += field;
    }
    if (line.size() + kLineEndLength > kMaxLineLength)
        return KUtils::makeError(error, kSource, -1, "A %s record of %zu bytes is too long for the log", kind,
                                 line.size());
    if (!printWhole(sink, line.c_str()))
        return KUtils::makeError(error, kSource, -1, "The %s record could not be written to the action log",
                                 kind);
    return error;
}

KUtils::ErrorRecord* writeHeader(KUtils::ErrorRecord*& error, PConsole& sink, const char* descriptionPath,
                                 const char* backupPath) {
    constexpr const char* kSource = "ActionLog::writeHeader";
    for (const char* path : {descriptionPath, backupPath}) {
        if (!path || holdsLineBreak(path) || std::strlen(path) + kLineEndLength > kMaxLineLength)
            return KUtils::makeError(error, kSource, -1, "Invalid path for the head of the action log");
    }
    if (!printWhole(sink, descriptionPath) || !printWhole(sink, backupPath))
        return KUtils::makeError(error, kSource, -1, "The head of the action log could not be written");
    return error;
}

bool isLoggedVariable(const Installer& installer, const char* name) {
    return installer.isVariableIncluded(name, kExcludeFromActionLog) &&
           installer.isVariableIncluded(name, kExcludedSecret);
}

std::vector<LoggedVariable> loggedVariables(Installer& installer) {
    std::vector<LoggedVariable> result;
    VariableManager* variables = installer.getVariableManager();
    if (!variables)
        return result;
    auto copy = std::make_unique<VariableTable>(kVariableTableExpectedCount, kVariableTableGrowLimit,
                                                kVariableTableShrinkLimit);
    variables->copyVariables(*copy);
    for (uint32_t i = 0; i < copy->capacity; ++i) {
        if (!copy->isOccupied(i))
            continue;
        const VariableRecord& record = copy->slots[i].value;
        if (!*record.name || !isLoggedVariable(installer, record.name) || !isFieldText(record.name) ||
            !isFieldText(record.value))
            continue;
        result.push_back({record.name, record.value});
    }
    return result;
}

int32_t writeLogVariables(Installer& installer, PConsole& sink) {
    const std::vector<LoggedVariable> variables = loggedVariables(installer);
    sink.print("%s%c%i", kVariableCount, '\t', static_cast<int>(variables.size()));
    for (const LoggedVariable& variable : variables)
        sink.print("%s%c%s%c%s", kVariable, '\t', variable.name.c_str(), '\t', variable.value.c_str());
    return 0;
}

bool readLine(std::FILE* file, std::string& line) {
    return KUtils::readWholeLine(file, line);
}

const char* recordFieldText(const char* line) {
    if (!line)
        return nullptr;
    const char* tab = std::strchr(line, '\t');
    if (!tab)
        return line + std::strlen(line);
    while (*tab == '\t')
        ++tab;
    return tab;
}

} // namespace ActionLog
