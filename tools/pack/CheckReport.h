// What the rules of the description check share: the findings being collected, the installer's reading
// of the description and the payload folder. Each rule file (CheckXml, CheckFileSets, CheckDialogs,
// CheckValues, CheckVocabulary) adds findings to it. The rules run over the reading in installation mode;
// the uninstallation's dialog flow is walked afterwards over a report of its own reading, made once the
// installation's is gone (each holds the whole description; both have the same tags and lines).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/pack/CheckedModel.h"
#include "tools/pack/DescriptionCheck.h"
#include "tools/pack/PayloadPresence.h"

class Installer;
class PXML;

namespace Pack {

struct WellFormedReading;

class CheckReport {
public:
    CheckReport(CheckedModel& reading, std::string payloadFolder)
        : install_(reading), payloadFolder_(std::move(payloadFolder)) {}

    CheckedModel& install() { return install_; }
    // The reading's document, which every rule walks.
    const PXML& document() const;
    const std::string& payloadFolder() const { return payloadFolder_; }
    // Starts looking up the payload's files on worker threads (nothing without a payload folder); the
    // rules that run meanwhile need not wait for it.
    void lookUpPayload() { payload_ = std::make_unique<PayloadPresence>(document(), payloadFolder_); }
    // Null until lookUpPayload.
    PayloadPresence* payload() { return payload_.get(); }

    // The line of a tag of the document (0 for none).
    int32_t line(int32_t tag) const;
    void error(int32_t tag, std::string text) { add(line(tag), Severity::Error, std::move(text)); }
    void warning(int32_t tag, std::string text) { add(line(tag), Severity::Warning, std::move(text)); }
    void add(int32_t line, Severity severity, std::string text) {
        findings_.push_back({line, severity, std::move(text)});
    }
    std::vector<CheckFinding>& findings() { return findings_; }

    // The root element's index (-1 when there is none).
    int32_t root() const;

private:
    CheckedModel& install_;
    std::string payloadFolder_;
    std::unique_ptr<PayloadPresence> payload_;
    std::vector<CheckFinding> findings_;
};

// The rule groups, in the order the check runs them.
// XML: what the installer's parser reads differently from a well-formed reading of the text.
void checkXmlReading(CheckReport& report, const WellFormedReading& reading);
// The initialisation sequence, the dialog lists and the installation's dialog flow. True when the
// uninstallation's flow is to be walked too (checkUninstallDialogs).
bool checkDialogs(CheckReport& report);
// The uninstallation's initialisation and dialog flow, in a report over its reading.
void checkUninstallDialogs(CheckReport& report, CheckedModel& uninstall);
// File sets: names, destinations, collisions, the payload, and the aliases other elements refer to.
void checkFileSets(CheckReport& report);
// Default values, conditions, formulas, variables used without a value, control variables.
void checkValues(CheckReport& report);
// Elements and attributes the installer does not read where they stand, and values it reads otherwise.
void checkVocabulary(CheckReport& report);

// ---- Helpers of the rules
// The attribute value of a tag, by exact name; null when it has none.
const char* attributeOf(const PXML& document, int32_t tag, const char* name);
bool tagNamed(const PXML& document, int32_t tag, const char* name);
// True for the byte after "[" that starts a reference, by the installer's expansion rules.
bool startsReference(char c);
// The names of the [references] of a text, by the installer's expansion rules.
std::vector<std::string> referencedNames(const char* text);

} // namespace Pack
