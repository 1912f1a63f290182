// The vocabulary rules of the description check: at the places whose readers the installer has (file
// sets, default values, dialogs and their elements, the product description, the uninstall section, the
// control variables), an element or attribute it does not read there is a warning, and so is a value it
// reads otherwise than it looks (a flag that any value sets, a keyword in the wrong case, a number that is
// none).
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/FieldReader.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/ShownText.h"

namespace Pack {

namespace {

using Names = std::initializer_list<const char*>;

// Compared with exact case: name="x" on a FileSet is reported, with a hint that the installer
// reads Name.
const Names kFileSetAttributes = {"Name", "Desc", "Condition", "ZipSkip", "InstallSkip", "ZipPathVar", "ZipPathValue"};
// Being listed here only prevents the unknown-attribute warning. checkFile then looks at the
// values of Log and of the names in kPresenceFlags, while CheckValues.cpp judges Condition and
// StripExeExt as conditions.
const Names kFileAttributes = {"Dest",       "Alias",       "Condition",      "ExpandVarsInFile", "Executable",
                               "StripExeExt", "OkIfMissing", "BackupExisting", "Log"};
// FN flags that the installer sets when the attribute is there, whatever its value.
const Names kPresenceFlags = {"ExpandVarsInFile", "Executable", "OkIfMissing", "BackupExisting"};
const Names kValueCommon = {"Name", "DataType", "Condition", "UseOld", "Flags", "Recalculate", "Default"};
// Shorter than the list for a Trigger in a dialog, which also has EvaluateOn and UpdateList, and
// matched with exact case, which the dialog's list is not.
const Names kDefValuesTrigger = {"Type", "Variable", "Value", "Condition"};

// An empty list means that the source takes nothing beyond kValueCommon.
struct SourceAttributes {
    const char* dataType;
    Names attributes;
};
// Keep one entry for each DataType: checkDefValues does not stop at the first match, so a second
// entry for a type would judge the same attributes again by another list. With this table, AppName
// on a registry Value is reported, and on an installvar Value it is not.
const SourceAttributes kSourceAttributes[] = {
    {"registry", {"RegPlace", "RegKey", "PreferredKey"}},
    {"registry_match", {"RegPlace", "RegKey", "MatchKey", "MatchValueName", "MatchValue"}},
    {"installvar", {"AppName"}},
    {"install_app", {}},
    {"value", {}},
    {"expandvar", {}},
    {"checkproc", {"Directory"}},
    {"cmdlinearg", {"ArgName", "ArgAlias"}},
    {"checkfile", {}},
    {"envvar", {}},
    {"install_xml_data", {"AppName"}},
};

// w and h stand here because a dialog is not checked against kLayout: x, y or an alignment on the
// dialog itself is reported.
const Names kDialogAttributes = {"Special", "Condition", "AutoCondition", "InstallerAlias", "w",     "h",
                                 "BkgColour", "FgColour", "UseMainProgress", "Retain"};
// These kinds share kStaticAttributes and kLayout. A kind added here is accepted in
// ExitConfirmation too, since checkDialogElements tests this list without looking at full.
const Names kStaticKinds = {"Text",     "Image",  "HLine",     "RichEditText", "Progress",     "List",
                            "TaskLB",   "Border", "SlideShow", "HtmlEditText", "PlainEditText"};
// Children of special dialogs, read by the steps of those dialogs.
const Names kStepChildren = {"TerminateApp", "TerminateSequence", "TestApp", "ExternalLegacyApplication", "TestUsb"};
const Names kLayout = {"x", "y", "w", "h", "HAlign", "VAlign", "FontSize", "FontWeight"};
const Names kFieldAttributes = {"Label",          "Type",           "Content",         "Condition",
                                "Description",    "Enable",         "ValidationVariable", "Tooltip",
                                "Style",          "LabelColour",    "InputBkgColour",  "InputFgColour",
                                "ButtonBkgColour", "ButtonFgColour", "InvalidBkgColour", "InvalidFgColour",
                                "AlignPositionX"};
const Names kStaticAttributes = {"Condition", "Name", "Details", "BkgColour", "FgColour"};
const Names kButtonAttributes = {"Action",    "DialogShift", "Disableable", "LinkStyle",       "Default",
                                 "Name",      "Condition",   "EnableCondition", "BkgColour",   "FgColour",
                                 "ActiveBkgColour", "ActiveFgColour", "Style"};
const Names kTriggerAttributes = {"EvaluateOn", "Type", "Variable", "Value", "Condition", "UpdateList"};
const Names kTaskAttributes = {"ShowCondition", "EnableCondition", "CurrentLabel", "FinishLabel", "UnreachedLabel"};

const Names kProductChildren = {"Fullname", "MajorVersion",  "MinorVersion", "MinestVersion",    "Title",
                                "Website",  "Supportemail",  "InstallHelpURL", "AbortMessages", "LegacyApplication",
                                "ExternalLegacyApplication"};
// Used only for an Uninstall whose parent is Installation; run passes over an Uninstall anywhere
// else.
const Names kUninstallChildren = {"InstallLogFile",  "InstallBackupFile",    "UninstallCmd",
                                  "UninstallXmlFile", "LegacyInstallLogFile", "ManualUninstall"};
const Names kControlChildren = {"PreviousInstallation", "LegacyInstallation", "ShouldUninstall",
                                "CustomizeSettings",    "ProgressDetails",    "InstallError",
                                "UninstallError",       "DlgCondition",       "ExternalLegacyInstallation",
                                "InstallationsCount",   "CleanupLogFile",     "MtllibDldStatus",
                                "MtllibDldDir"};

// With ignoreCase false the comparison is strcmp, so name must not be null. An empty list matches
// nothing.
bool among(const char* name, Names names, bool ignoreCase) {
    for (const char* known : names) {
        if (ignoreCase ? equalsNoCase(name, known) : std::strcmp(name, known) == 0)
            return true;
    }
    return false;
}

// ", the installer reads Dest" when only the case differs from a known name.
std::string caseHint(const char* name, Names names) {
    // Callers come here once the name has failed its own comparison. After an exact one, a match
    // found now can differ only in case, so dest gives the hint for Dest. After one without regard
    // to case nothing can match, so the attributes of dialog elements get no hint.
    for (const char* known : names) {
        if (equalsNoCase(name, known))
            return " (the installer reads " + std::string(known) + ", with this case)";
    }
    return "";
}

// True for leading blanks, one optional sign and at least one digit, up to the end of the text: "
// -12" passes, while "", "+", "12px", "1.5" and "12 " fail. The size of the number is not checked.
bool isNumber(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    // Without this test an empty text or a lone sign would reach the end and count as a number.
    if (*text < '0' || *text > '9')
        return false;
    while (*text >= '0' && *text <= '9')
        ++text;
    return *text == '\0';
}

// One walk over the flat tag table finds the containers, and each check goes from its container
// down to the children. No state is kept between checks: findings go straight to the report, so
// another order of checks would change only the order of the findings.
class VocabularyRules {
public:
    explicit VocabularyRules(CheckReport& report) : report_(report), document_(report.document()) {}

    // Containers are matched by exact name wherever they stand (only Uninstall has its parent
    // tested), and an element that no branch names is passed over without a warning. The dialogs
    // inside SubDialogs have no branch here; they are reached through checkDialog.
    void run() {
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const char* name = document_.tags[tag].name;
            if (std::strcmp(name, "FileSet") == 0)
                checkFileSet(tag);
            else if (std::strcmp(name, "DefValues") == 0)
                checkDefValues(tag);
            else if (std::strcmp(name, "Dialogs") == 0 || std::strcmp(name, "UninstallDialogs") == 0)
                forEachChild(tag, [this](int32_t dialog) { checkDialog(dialog); });
            else if (std::strcmp(name, "ExitConfirmation") == 0)
                checkDialogElements(tag, false);
            else if (std::strcmp(name, "ProductDesc") == 0)
                checkChildNames(tag, kProductChildren, "ProductDesc");
            else if (std::strcmp(name, "InstallerControlVariables") == 0)
                checkChildNames(tag, kControlChildren, "InstallerControlVariables");
            else if (std::strcmp(name, "Uninstall") == 0 && tagNamed(document_, document_.tags[tag].parent, "Installation"))
                checkChildNames(tag, kUninstallChildren, "Installation/Uninstall");
            else if (std::strcmp(name, "DiskSpaceInfo") == 0)
                checkChildNames(tag, {"Track"}, "DiskSpaceInfo");
            else if (std::strcmp(name, "FileSets") == 0)
                checkChildNames(tag, {"FileSet"}, "FileSets");
            else if (std::strcmp(name, "AbortMessages") == 0)
                checkChildNames(tag, {"AbortBusy", "AbortInstall", "Cancel"}, "AbortMessages");
        }
    }

private:
    // The array is local to the call, so a visit may call forEachChild again, as
    // checkDialogElements does for TaskList and SubDialogs. The visits are over when it returns,
    // so the callers' lambdas can capture by reference.
    template <typename Visit>
    void forEachChild(int32_t tag, Visit visit) {
        PIntArray children;
        document_.getChildTags(tag, children);
        for (int32_t child : children)
            visit(child);
    }

    // There are two lists so that kLayout or a source's own names can be added to a common list;
    // pass {} when there is nothing to add. Callers set ignoreCase to true for dialogs and their
    // elements, and to false for file sets and default values.
    void checkAttributes(int32_t tag, Names known, Names more, bool ignoreCase) {
        const PXMLAttributeList* attributes = document_.tags[tag].attributes;
        for (int32_t i = 0; attributes && i < attributes->count(); ++i) {
            const char* name = (*attributes)[i].name;
            if (among(name, known, ignoreCase) || among(name, more, ignoreCase))
                continue;
            std::string hint = caseHint(name, known);
            if (hint.empty())
                hint = caseHint(name, more);
            report_.warning(tag, "the installer does not read the attribute " + std::string(name) + " of <" +
                                     document_.tags[tag].name + ">" + hint);
        }
    }

    // Compares with exact case. The warning stands on the child's line, and where is only text for
    // the message.
    void checkChildNames(int32_t tag, Names known, const char* where) {
        forEachChild(tag, [&](int32_t child) {
            const char* name = document_.tags[child].name;
            if (!among(name, known, false))
                report_.warning(child, "the installer does not read an element <" + std::string(name) + "> in <" +
                                           where + ">" + caseHint(name, known));
        });
    }

    void checkFileSet(int32_t set) {
        checkAttributes(set, kFileSetAttributes, {}, false);
        // "0" leaves the flag unset, just as it looks, so both digits pass. ZipSkip="yes" is
        // reported because it leaves the flag unset too. A missing attribute gives null and no
        // finding.
        for (const char* flag : {"ZipSkip", "InstallSkip"}) {
            const char* value = attributeOf(document_, set, flag);
            if (value && std::strcmp(value, "1") != 0 && std::strcmp(value, "0") != 0)
                report_.warning(set, std::string(flag) + "=" + quoted(value) + ": the installer sets it only for "
                                                                                "the value \"1\"");
        }
        forEachChild(set, [this](int32_t child) {
            if (!tagNamed(document_, child, "FN")) {
                report_.warning(child, "the installer does not read an element <" +
                                           std::string(document_.tags[child].name) + "> in a FileSet" +
                                           caseHint(document_.tags[child].name, {"FN"}));
                return;
            }
            checkFile(child);
        });
    }

    void checkFile(int32_t file) {
        checkAttributes(file, kFileAttributes, {}, false);
        // Unlike with the FileSet flags, "0" is reported here as well, because Executable="0" sets
        // the flag it seems to clear.
        for (const char* flag : kPresenceFlags) {
            const char* value = attributeOf(document_, file, flag);
            if (value && std::strcmp(value, "1") != 0)
                report_.warning(file, std::string(flag) + "=" + quoted(value) + ": the installer only asks whether " +
                                          flag + " is there, so any value sets it, \"0\" and \"no\" too (write " +
                                          flag + "=\"1\", or leave it out)");
        }
        if (const char* log = attributeOf(document_, file, "Log")) {
            const std::string words = log;
            // Splits at ";" and skips empty words. "None;;Clean" has 11 characters: the word at 0
            // ends at 4 and is known, the one at 5 is empty, and the one at 6 ends at 11 and is
            // reported; start is then 12, which ends the loop. An empty Log gives one empty word
            // and no finding.
            for (std::size_t start = 0; start <= words.size();) {
                std::size_t end = words.find(';', start);
                if (end == std::string::npos)
                    end = words.size();
                const std::string word = words.substr(start, end - start);
                // Case and blanks count, so "uninstall" and " Cleanup" are both reported.
                if (!word.empty() && !among(word.c_str(), {"None", "Uninstall", "Cleanup"}, false))
                    report_.warning(file, "Log=" + quoted(log) + ": the installer ignores the word " + quoted(word) +
                                              " (it knows None, Uninstall and Cleanup)");
                start = end + 1;
            }
        }
    }

    void checkDefValues(int32_t element) {
        forEachChild(element, [this](int32_t child) {
            const char* name = document_.tags[child].name;
            if (std::strcmp(name, "Trigger") == 0) {
                checkAttributes(child, kDefValuesTrigger, {}, false);
                return;
            }
            if (std::strcmp(name, "Value") != 0) {
                report_.warning(child, "the installer does not read an element <" + std::string(name) +
                                           "> in DefValues" + caseHint(name, {"Value", "Trigger"}));
                return;
            }
            const char* dataType = attributeOf(document_, child, "DataType");
            // A Value without a DataType, or with one the table does not list, gets no attribute
            // check here; CheckValues.cpp reports a missing or unknown DataType.
            for (const SourceAttributes& source : kSourceAttributes) {
                if (dataType && std::strcmp(dataType, source.dataType) == 0)
                    checkAttributes(child, kValueCommon, source.attributes, false);
            }
        });
    }

    void checkLayoutValues(int32_t tag) {
        for (const char* number : {"x", "y", "w", "h"}) {
            const char* value = findAttribute(document_, tag, number);
            // isNumber decides whether to warn, and leadingInteger supplies the number that the
            // message shows.
            if (value && !isNumber(value))
                report_.warning(tag, std::string(number) + "=" + quoted(value) + ": the installer reads it as " +
                                         std::to_string(leadingInteger(value)));
        }
        const char* weight = findAttribute(document_, tag, "FontWeight");
        // kFontWeightDefault serves as the sign that the word was not recognised, as kAlignNone
        // does for the alignments below.
        if (weight && parseFontWeight(weight) == kFontWeightDefault)
            report_.warning(tag, "FontWeight=" + quoted(weight) + ": the installer knows Normal, Light and Bold, "
                                                                    "with this case");
        // A Button passes false as the second argument of both alignment parsers and the other
        // elements pass true, so a word may be known for one and not for the other; hence the
        // "here" in the messages.
        const bool button = equalsNoCase(document_.tags[tag].name, "Button");
        const char* horizontal = findAttribute(document_, tag, "HAlign");
        if (horizontal && parseHorizontalAlignment(horizontal, !button) == kAlignNone)
            report_.warning(tag, "HAlign=" + quoted(horizontal) + " is no alignment the installer knows here");
        const char* vertical = findAttribute(document_, tag, "VAlign");
        if (vertical && parseVerticalAlignment(vertical, !button) == kAlignNone)
            report_.warning(tag, "VAlign=" + quoted(vertical) + " is no alignment the installer knows here");
    }

    // Reached from run for each child of Dialogs and UninstallDialogs, whatever its name, and from
    // checkDialogElements for each child of SubDialogs, so nested dialogs are followed down as
    // well.
    void checkDialog(int32_t dialog) {
        checkAttributes(dialog, kDialogAttributes, {}, true);
        const char* width = findAttribute(document_, dialog, "w");
        const char* height = findAttribute(document_, dialog, "h");
        for (const char* value : {width, height}) {
            if (value && !isNumber(value))
                report_.warning(dialog, "the dialog's size " + quoted(value) + " is read as " +
                                            std::to_string(leadingInteger(value)));
        }
        checkDialogElements(dialog, true);
    }

    // full is false for ExitConfirmation, where only the static kinds and Button are accepted: a
    // Field, Trigger, TaskList, SubDialogs or step child there falls through to the final warning.
    // TaskList and SubDialogs are matched with exact case and the other kinds without regard to
    // it, so <tasklist> gets that warning even in a full dialog.
    void checkDialogElements(int32_t dialog, bool full) {
        forEachChild(dialog, [&](int32_t child) {
            const char* name = document_.tags[child].name;
            if (among(name, kStaticKinds, true)) {
                checkAttributes(child, kStaticAttributes, kLayout, true);
                checkLayoutValues(child);
            } else if (equalsNoCase(name, "Button")) {
                checkAttributes(child, kButtonAttributes, kLayout, true);
                checkLayoutValues(child);
            } else if (full && equalsNoCase(name, "Field")) {
                checkAttributes(child, kFieldAttributes, kLayout, true);
                checkLayoutValues(child);
                const char* type = findAttribute(document_, child, "Type");
                // A result of 0 means that the type is unknown. A Field without a Type is not
                // reported.
                if (type && fieldTypeCode(type) == 0)
                    report_.warning(child, "the field type " + quoted(type) + " is none the installer knows: it "
                                                                              "shows no input for it");
            } else if (full && equalsNoCase(name, "Trigger")) {
                checkAttributes(child, kTriggerAttributes, {}, true);
            } else if (full && std::strcmp(name, "TaskList") == 0) {
                // Each child of a TaskList is judged by the task list of attributes, whatever the
                // child is called.
                forEachChild(child, [&](int32_t task) { checkAttributes(task, kTaskAttributes, {}, true); });
            } else if (full && std::strcmp(name, "SubDialogs") == 0) {
                forEachChild(child, [&](int32_t sub) { checkDialog(sub); });
            } else if (!(full && among(name, kStepChildren, true))) {
                // Step children of a full dialog do not get here; they are accepted by name alone,
                // without a check of their attributes.
                report_.warning(child, "the installer does not read an element <" + std::string(name) +
                                           "> in the dialog <" + document_.tags[dialog].name + ">");
            }
        });
    }

    // The report and its document must outlive this object, which checkVocabulary ensures by
    // building it for a single run.
    CheckReport& report_;
    const PXML& document_;
};

} // namespace

// This group adds warnings only, never an error, and appends them to the findings already in the
// report.
void checkVocabulary(CheckReport& report) {
    VocabularyRules(report).run();
}

} // namespace Pack
