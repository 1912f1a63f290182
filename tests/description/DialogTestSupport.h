// Helpers of the dialog model tests: a description parsed from a text or a fixture file, the reader
// context over it, and a text dump of dialog records for golden comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Pxml.h"
#include "description/ColourTheme.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/DialogRecord.h"
#include "description/UiConfiguration.h"
#include "tests/description/VariableTestSupport.h"

inline std::filesystem::path dialogFixture(const char* name) {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "dialogs" / name;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A variable store and log (VariableTest) with a parsed description and a context over both.
class DescriptionTest : public VariableTest {
protected:
    // Parses a description text with every check into a fresh document; the test fails when it does
    // not parse.
    void parse(const std::string& text) {
        xml = std::make_unique<PXML>();
        KUtils::ErrorRecord* error = nullptr;
        xml->parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks);
        EXPECT_EQ(error, nullptr) << text;
        KUtils::releaseError(error);
    }

    // The element of that name (the first one).
    int32_t node(const char* name) const { return xml->findNextTagByName(name, -1); }
    PXML& document() { return *xml; }

    DescriptionContext context() {
        DescriptionContext result(*xml, variables);
        result.log = &console;
        result.theme = &theme;
        result.uiConfiguration = &configuration;
        return result;
    }

    // A record for the named element, as a dialog reader starts it.
    DialogRecord dialogAt(const char* name) {
        DialogRecord record;
        record.node = node(name);
        return record;
    }

    std::unique_ptr<PXML> xml = std::make_unique<PXML>();
    ColourTheme theme;
    UIConfiguration configuration;
};

// ---- Dump of the model, one line per record, for golden files.

inline std::string colourText(uint32_t colour) {
    if (colour == kColourNotSet)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

inline std::string quoted(const char* text) {
    if (!text)
        return "null";
    std::string result = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '\r')
            result += "\\r";
        else if (*p == '\n')
            result += "\\n";
        else
            result += *p;
    }
    return result + "\"";
}

inline std::string layoutText(const ElementLayout& layout) {
    std::ostringstream out;
    out << "at (" << layout.x << ", " << layout.y << ") " << layout.width << "x" << layout.height << " style "
        << layout.style << " font " << layout.fontSize << "/" << layout.fontWeight << " align "
        << layout.horizontalAlignment << "/" << layout.verticalAlignment << " colours";
    for (const ColourPair& pair : layout.colours)
        out << " " << colourText(pair.background) << "/" << colourText(pair.foreground);
    out << " extra " << layout.extra;
    return out.str();
}

inline void dumpDialog(std::ostream& out, const DialogRecord& dialog, const std::string& indent) {
    out << indent << "dialog " << quoted(dialog.name) << " node " << (dialog.node >= 0 ? "set" : "none") << " "
        << dialog.width << "x" << dialog.height << " colours " << colourText(dialog.backgroundColour) << "/"
        << colourText(dialog.foregroundColour) << " flags " << dialog.flags << " condition "
        << quoted(dialog.condition) << " auto " << quoted(PString::text(dialog.autoCondition)) << " alias "
        << quoted(PString::text(dialog.installerAlias)) << " mainProgress " << dialog.useMainProgress << "\n";
    for (PString* name : dialog.retainedNames)
        out << indent << "  retain " << quoted(PString::text(name)) << "\n";
    for (const FieldRecord& field : dialog.fields) {
        out << indent << "  field " << field.type << " " << quoted(field.variable) << " label " << quoted(field.label)
            << " content " << quoted(field.content) << " condition " << quoted(field.condition) << " description "
            << quoted(field.description) << " enable " << quoted(field.enable) << " validation "
            << quoted(field.validationVariable) << " tooltip " << quoted(PString::text(field.tooltip)) << " style "
            << quoted(PString::text(field.style)) << " " << layoutText(field.layout) << "\n";
    }
    for (const StaticElementRecord& element : dialog.staticElements) {
        out << indent << "  static " << element.kind << " " << quoted(element.name) << " condition "
            << quoted(element.condition) << " details " << quoted(element.details) << " text "
            << quoted(element.text) << " " << layoutText(element.layout) << "\n";
    }
    for (const ButtonRecord& button : dialog.buttons) {
        out << indent << "  button " << quoted(button.label) << " shift " << button.dialogShift << " flags "
            << button.flags << " action " << quoted(button.action) << " condition " << quoted(button.condition)
            << " enable " << quoted(button.enableCondition) << " " << layoutText(button.layout) << "\n";
    }
    for (const TriggerRecord& trigger : dialog.triggers) {
        out << indent << "  trigger on " << trigger.evaluateOn << " type " << trigger.type << " variable "
            << quoted(trigger.variable) << " value " << quoted(trigger.value) << " condition "
            << quoted(trigger.condition) << " text " << quoted(PString::text(trigger.text)) << " update "
            << trigger.updateMask << "\n";
    }
    for (const TaskRecord& task : dialog.tasks) {
        out << indent << "  task " << quoted(task.name) << " state " << task.state << " labels "
            << quoted(task.currentLabel) << " " << quoted(task.finishLabel) << " " << quoted(task.unreachedLabel)
            << " show " << quoted(task.showCondition) << " enable " << quoted(task.enableCondition) << "\n";
    }
    for (const DialogRecord& subDialog : dialog.subDialogs)
        dumpDialog(out, subDialog, indent + "    ");
}
