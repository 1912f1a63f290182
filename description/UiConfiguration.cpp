#include "description/UiConfiguration.h"

#include <cstring>

#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"

namespace {

int32_t versionOf(const PXML& document, int32_t element, PConsole* log) {
    const char* text = document.tags[element].text;
    if (!text || !*text)
        return 0;
    int32_t value = 0;
    if (!KUtils::parseInt(value, text)) {
        logLine(log, "WARNING: Failed parsing value of %s (integer expected, got: %s)", document.tags[element].name,
                text);
        return 0;
    }
    return value;
}

} // namespace

int32_t readUIConfiguration(const PXML& document, PConsole* log, UIConfiguration& configuration) {
    const int32_t root = document.findNextTagByName("UIConfiguration", -1);
    if (root < 0)
        return 0;
    const int32_t style = document.findNextChildTag(root, "DialogsStyle", -1);
    if (style >= 0) {
        const char* text = document.tags[style].text;
        configuration.frameless = text && std::strcmp(text, "Frameless") == 0 ? 1 : 0;
    }
    const struct {
        const char* name;
        int32_t UIConfiguration::*field;
    } kVersions[] = {
        {"DialogButtonsVersion", &UIConfiguration::dialogButtonsVersion},
        {"LinkButtonsVersion", &UIConfiguration::linkButtonsVersion},
        {"CheckBoxVersion", &UIConfiguration::checkBoxVersion},
        {"ProgressBarVersion", &UIConfiguration::progressBarVersion},
        {"RadioButtonVersion", &UIConfiguration::radioButtonVersion},
        {"DirectoryFieldVersion", &UIConfiguration::directoryFieldVersion},
        {"EditBoxFieldVersion", &UIConfiguration::editBoxFieldVersion},
    };
    for (const auto& version : kVersions) {
        const int32_t element = document.findNextChildTag(root, version.name, -1);
        if (element >= 0)
            configuration.*version.field = versionOf(document, element, log);
    }
    return 0;
}
