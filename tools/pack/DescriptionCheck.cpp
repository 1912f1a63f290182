/*
 * Runs the whole check of a description and gathers what the rules find into one list ordered by
 * line. The text is read as the installer reads it and, at the same time, as well-formed XML; the
 * rules then run on the installer's reading. A second reading in uninstallation mode follows only
 * when the dialog rules ask for it. A text the installer cannot parse ends the check with that
 * single finding.
 */
#include "tools/pack/DescriptionCheck.h"

#include <algorithm>
#include <cstring>

#include "core/Pxml.h"
#include "description/Installer.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/ShownText.h"
#include "tools/pack/WellFormedXml.h"
#include "tools/pack/WorkQueue.h"

namespace Pack {

namespace {

constexpr const char* kRootName = "TarvoGroupInstallation";

} // namespace

bool startsReference(char c) {
    return c == '$' || c == '/' || c == '?' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

const PXML& CheckReport::document() const { return install_.installer().description(); }

// Gives 0 when the document has no such tag.
int32_t CheckReport::line(int32_t tag) const {
    const PXMLTag* found = document().getTag(tag);
    return found ? found->line : 0;
}

int32_t CheckReport::root() const {
    const PXML& xml = document();
    for (int32_t i = 0; i < xml.getTagCount(); ++i) {
        if (xml.tags[i].parent < 0)
            return i;
    }
    return -1;
}

const char* attributeOf(const PXML& document, int32_t tag, const char* name) {
    return document.getAttribute(tag, name);
}

// False for a tag that does not exist or has no name, so the index needs no test beforehand.
bool tagNamed(const PXML& document, int32_t tag, const char* name) {
    const PXMLTag* found = document.getTag(tag);
    return found && found->name && std::strcmp(found->name, name) == 0;
}

// Names come in text order, duplicates included. "[A][ B]x[C" gives "A" and "C": a blank cannot
// start a reference, and an unclosed one runs to the end of the text.
std::vector<std::string> referencedNames(const char* text) {
    std::vector<std::string> names;
    if (!text)
        return names;
    for (const char* at = std::strchr(text, '['); at; at = std::strchr(at + 1, '[')) {
        if (!startsReference(at[1]))
            continue;
        const char* end = std::strchr(at + 1, ']');
        const std::size_t length = end ? std::size_t(end - at - 1) : std::strlen(at + 1);
        names.emplace_back(at + 1, length);
        if (!end)
            break;
        // Goes on behind the closing bracket, so a "[" inside a name starts no reference of its
        // own: "[a[b]" gives only "a[b".
        at = end;
    }
    return names;
}

std::vector<CheckFinding> checkDescription(const std::string& text, const std::string& payloadFolder) {
    std::vector<CheckFinding> findings;
    bool walkUninstallation = false;
    {
        // The well-formed reading of the text is made on a thread of its own beside the installer's.
        WellFormedReading wellFormed;
        // Declared after wellFormed, so that on the early return below the queue is destroyed
        // while the variable its task writes to still exists.
        WorkQueue beside(1, 0);
        beside.submit([&] { wellFormed = readWellFormedXml(text); }, 0);
        CheckedModel install(text.c_str(), CheckedMode::Install);
        if (!install.parseError().empty()) {
            return {{install.parseErrorLine(), Severity::Error,
                     "the installer cannot read the description: " + install.parseError()}};
        }
        CheckReport report(install, payloadFolder);
        report.lookUpPayload();
        const int32_t root = report.root();
        if (!tagNamed(report.document(), root, kRootName)) {
            // A wrong root name is reported but does not stop the other rules.
            report.error(root, "the root element is <" + std::string(report.document().tags[root].name) + ">, not <" +
                                   kRootName + ">");
        }
        // The task may still be writing wellFormed until this returns, so nothing may read it
        // earlier.
        beside.waitIdle();
        checkXmlReading(report, wellFormed);
        wellFormed = WellFormedReading{};
        walkUninstallation = checkDialogs(report);
        checkFileSets(report);
        checkValues(report);
        checkVocabulary(report);
        // Moved out here because the report ends with this block.
        findings = std::move(report.findings());
    }
    // Made only once the installation's reading is gone, so that one whole description is held at a time.
    if (walkUninstallation) {
        CheckedModel uninstall(text.c_str(), CheckedMode::Uninstall);
        CheckReport report(uninstall, payloadFolder);
        checkUninstallDialogs(report, uninstall);
        findings.insert(findings.end(), report.findings().begin(), report.findings().end());
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    return findings;
}

bool hasErrors(const std::vector<CheckFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& finding) { return finding.severity == Severity::Error; });
}

std::string formatFindings(const std::string& file, const std::vector<CheckFinding>& findings) {
    std::string out;
    for (const CheckFinding& finding : findings) {
        out += shown(file) + ":" + std::to_string(finding.line) + ": " +
               (finding.severity == Severity::Error ? "error: " : "warning: ") + shown(finding.text) + "\n";
    }
    return out;
}

} // namespace Pack
