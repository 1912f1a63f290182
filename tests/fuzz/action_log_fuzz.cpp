// Fuzzes the action-log reader: any bytes as an action log. It is parsed into its per-kind lists, whose
// every line begins with its kind's word and holds no line end, its variable lines are set into a
// variable store, and one variable is read straight from the file into a buffer that is never overrun.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "actions/ActionLogReader.h"
#include "description/VariableManager.h"
#include "tests/fuzz/support/FuzzMachine.h"

namespace {

using FuzzSupport::check;

void checkList(const PStringArray& list, const char* word) {
    for (int32_t i = 0; i < list.count; ++i) {
        const char* line = PString::text(list[i]);
        check(line && std::strncmp(line, word, std::strlen(word)) == 0 && !std::strchr(line, '\n'));
        const char* fields = ActionLog::recordFieldText(line);
        check(fields >= line && fields <= line + std::strlen(line));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzMachine machine("action-log-fuzz");
    const std::string path = machine.writeFile("install.log", data, size);

    ParsedActionLog log;
    KUtils::ErrorRecord* error = nullptr;
    check(ActionLogReader::parseInstallationLog(error, path.c_str(), log, nullptr) == nullptr);
    check(log.parsed == 1 && PString::text(log.descriptionPath) && PString::text(log.backupPath));
    checkList(log.modifyFile, ActionLog::kModifyFile);
    checkList(log.directories, ActionLog::kDirectory);
    checkList(log.files, ActionLog::kFile);
    checkList(log.environment, ActionLog::kEnvironment);
    checkList(log.ini, ActionLog::kIni);
    checkList(log.shortcuts, ActionLog::kShortcut);
    checkList(log.firewall, ActionLog::kFirewall);
    checkList(log.variables, ActionLog::kVariable);
    checkList(log.registryKeys, ActionLog::kRegistryKey);
    checkList(log.registryValues, ActionLog::kRegistryValue);

    VariableManager variables;
    ActionLogReader::initValuesFromLogFile(error, log, variables);
    KUtils::releaseError(error);

    char value[32];
    value[sizeof value - 1] = '\x7f';
    if (ActionLogReader::parseLogVariables(path.c_str(), "APPDIR", value, sizeof value - 1) == 1)
        check(std::strlen(value) < sizeof value - 1);
    check(value[sizeof value - 1] == '\x7f');
    return 0;
}
