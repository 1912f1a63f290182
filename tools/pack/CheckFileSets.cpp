// The file-set rules of the description check: every file set has a name, every file a destination and a
// file in the payload, no two files land on one path of a Windows file system (where names differ only in
// case they are the same file), and the elements that show or extract a package entry name an alias that
// is packed.
#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/FileSets.h"
#include "description/Installer.h"
#include "platform/FileNames.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/ShownText.h"

namespace Pack {

namespace {

constexpr const char* kDescriptionAlias = "install.xml";
constexpr const char* kDownloaderAlias = "MtlLibDownloaderSO";

struct Placed {
    int32_t line;
    std::string path;        // as the installer writes it, variables expanded with the default values
    std::string conditions;  // of the file set and the file: files under other conditions may share a path
};

std::string expanded(Installer& installer, const char* text) {
    char buffer[Installer::kPathSize] = {};
    installer.getVariableManager()->expandExpression(text, buffer, sizeof buffer, false);
    return buffer;
}

// What the file sets pack: the aliases of their files and the names of the embedded installations.
struct PackedNames {
    std::unordered_set<std::string> aliases{kDescriptionAlias};
    std::set<std::string> installations;
};

class FileSetRules {
public:
    explicit FileSetRules(CheckReport& report)
        : report_(report), document_(report.document()), installer_(report.install().installer()) {}

    void run() {
        std::vector<int32_t> sets;
        for (int32_t set = document_.findNextTagByName("FileSet", -1); set >= 0;
             set = document_.findNextTagByName("FileSet", set))
            sets.push_back(set);
        const std::vector<std::vector<int32_t>> children = childrenOf(sets);
        for (std::size_t i = 0; i < sets.size(); ++i)
            checkFileSet(sets[i], children[i]);
        for (int32_t tag = document_.findNextTagByName("InstallationBinary", -1); tag >= 0;
             tag = document_.findNextTagByName("InstallationBinary", tag)) {
            if (const char* alias = attributeOf(document_, tag, "Alias"))
                packed_.installations.insert(alias);
            checkInPayload(tag, document_.tags[tag].text);
        }
        checkReferences();
        addMissingPayloadFiles();
    }

private:
    // A file whose presence in the payload is still being looked up, and where its finding would stand.
    struct PendingPayloadFile {
        std::size_t position;   // in the report's findings
        int32_t tag;
    };

    // The children of each of the given tags (in table order), in table order, found in one walk.
    std::vector<std::vector<int32_t>> childrenOf(const std::vector<int32_t>& parents) const {
        std::vector<std::vector<int32_t>> children(parents.size());
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const auto parent = std::lower_bound(parents.begin(), parents.end(), document_.tags[tag].parent);
            if (parent != parents.end() && *parent == document_.tags[tag].parent)
                children[std::size_t(parent - parents.begin())].push_back(tag);
        }
        return children;
    }

    void checkFileSet(int32_t set, const std::vector<int32_t>& children) {
        const char* name = attributeOf(document_, set, "Name");
        if (!name) {
            report_.error(set, "a FileSet without a Name: the installer skips it with its " +
                                   std::to_string(children.size()) + " elements");
            return;
        }
        // The installer's own record of the set: it knows whether the set is installed at all (InstallSkip:
        // its files are only packed, for the wizard's pictures and documents).
        const FileSetList& records = installer_.fileSets();
        const bool installed = namedSets_ >= records.count || !records[namedSets_].installSkip;
        ++namedSets_;
        const char* setCondition = attributeOf(document_, set, "Condition");
        for (int32_t child : children) {
            if (tagNamed(document_, child, "FN"))
                checkFile(child, setCondition, installed);
        }
    }

    void checkInPayload(int32_t tag, const char* text) {
        if (report_.payloadFolder().empty() || !text || !*text)
            return;
        if (report_.payload()) {
            // Answered by the lookups on the worker threads; the finding is put in its place afterwards.
            pending_.push_back({report_.findings().size(), tag});
            return;
        }
        const std::string path = joinPath(report_.payloadFolder(), text);
        if (!KUtils::fileExists(path.c_str()))
            report_.error(tag, missingFromPayload(text, path));
    }

    static std::string missingFromPayload(const std::string& text, const std::string& path) {
        return "the file " + quoted(text) + " is missing from the payload (" + path + ")";
    }

    // The findings of the pending files that the payload lacks, each where checkInPayload would have
    // added it.
    void addMissingPayloadFiles() {
        std::vector<CheckFinding>& findings = report_.findings();
        std::vector<CheckFinding> merged;
        std::size_t next = 0;
        for (const PendingPayloadFile& file : pending_) {
            const std::optional<bool> present = report_.payload()->present(file.tag);
            if (present.value_or(false))
                continue;
            const char* text = document_.tags[file.tag].text;
            const std::string path = joinPath(report_.payloadFolder(), text);
            if (!present && KUtils::fileExists(path.c_str()))
                continue;
            if (merged.empty())
                merged.reserve(findings.size() + 1);
            while (next < file.position)
                merged.push_back(std::move(findings[next++]));
            merged.push_back({report_.line(file.tag), Severity::Error, missingFromPayload(text, path)});
        }
        if (merged.empty())
            return;
        while (next < findings.size())
            merged.push_back(std::move(findings[next++]));
        findings = std::move(merged);
    }

    void checkFile(int32_t file, const char* setCondition, bool installed) {
        const char* text = document_.tags[file].text;
        if (!text || !*text) {
            report_.warning(file, "an FN without a path installs nothing");
            return;
        }
        char alias[260];
        const char* explicitAlias = attributeOf(document_, file, "Alias");
        if (explicitAlias)
            copyText(alias, explicitAlias);
        else
            deriveFileAlias(alias, sizeof alias, text);
        packed_.aliases.insert(alias);
        if (std::strcmp(alias, kDescriptionAlias) != 0)
            checkInPayload(file, text);
        if (!installed)
            return;
        const char* destination = attributeOf(document_, file, "Dest");
        if (!destination || !*destination) {
            report_.error(file, "the FN " + quoted(text) + " has no Dest: the installer has nowhere to put it");
            return;
        }
        char fileName[260];
        extractFileName(fileName, sizeof fileName, text);
        std::string path = expanded(installer_, destination) + "\\" + fileName;
        KUtils::normalizePath(path.data());
        path.resize(std::strlen(path.c_str()));
        const char* fileCondition = attributeOf(document_, file, "Condition");
        placeFile(file, {report_.line(file), path,
                         std::string(setCondition ? setCondition : "") + '\n' + (fileCondition ? fileCondition : "")});
    }

    void placeFile(int32_t file, Placed placed) {
        const auto [known, added] = placedByKey_.emplace(Platform::fileNameKey(placed.path), placed);
        if (added || known->second.conditions != placed.conditions)
            return;
        const std::string where = " (line " + std::to_string(known->second.line) + ")";
        if (known->second.path != placed.path) {
            report_.error(file, "the destination " + quoted(placed.path) + " differs only in case from " +
                                    quoted(known->second.path) + where +
                                    ": on Windows they are one file, installed over each other");
        } else {
            report_.warning(file, "the destination " + quoted(placed.path) + " is installed a second time" + where);
        }
    }

    bool isPacked(const std::string& alias) const {
        const std::size_t slash = alias.find('/');
        if (slash != std::string::npos && slash > 0 && packed_.installations.contains(alias.substr(0, slash)))
            return true;  // an entry of an embedded installation, which is packed whole
        return packed_.aliases.contains(alias);
    }

    void checkAlias(int32_t tag, const char* alias, const char* what) {
        // A reference with variables is resolved at run time only.
        if (!alias || !*alias || std::strchr(alias, '[') || isPacked(alias))
            return;
        report_.error(tag, std::string("the ") + what + " refers to the alias " + quoted(alias) +
                               ", which no FN of a named FileSet packs");
    }

    void checkReferences() {
        static constexpr const char* kAliasTexts[] = {"Image", "RichEditText", "HtmlEditText", "PlainEditText",
                                                      "SplashScreen", "CreateFile"};
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const char* name = document_.tags[tag].name;
            for (const char* kind : kAliasTexts) {
                if (equalsNoCase(name, kind))
                    checkAlias(tag, document_.tags[tag].text, kind);
            }
            // The download step runs the downloader library that the installation installed under this alias.
            if (std::strcmp(name, "MtllibDownload") == 0 && !isPacked(kDownloaderAlias))
                report_.error(tag, std::string("the dialog <MtllibDownload> downloads with the library of alias \"") +
                                       kDownloaderAlias + "\", which no FN of a named FileSet packs");
            const char* installation = findAttribute(document_, tag, "InstallerAlias");
            if (installation && *installation && !packed_.installations.contains(installation)) {
                report_.error(tag, "the dialog <" + std::string(name) + "> installs the embedded installation " +
                                       quoted(installation) + ", which no InstallationBinary packs");
            }
        }
    }

    CheckReport& report_;
    const PXML& document_;
    Installer& installer_;
    PackedNames packed_;
    std::vector<PendingPayloadFile> pending_;
    int32_t namedSets_ = 0;  // the FileSets with a Name met so far: the index of the next one's record
    // By the folded path: hashed, since 100,000 paths share long beginnings that an ordered map would
    // compare again and again.
    std::unordered_map<std::u32string, Placed> placedByKey_;
};

} // namespace

void checkFileSets(CheckReport& report) {
    FileSetRules(report).run();
}

} // namespace Pack
