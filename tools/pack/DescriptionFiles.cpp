/*
 * Turns the text of an installation description into the files, start images and embedded
 * installations to pack, or stops at the first element it must refuse. The parsed tags are walked
 * once in document order, and FN and InstallationBinary elements are checked and stored as they
 * come. Image texts are only noted on the way, because the FN that packs an image may stand after
 * it; they are matched once the walk is over. Two maps carry the state between FN elements, one
 * from the exact alias to its path and one from the case-folded name to the alias that took it.
 */
#include "tools/pack/DescriptionFiles.h"
#include "tools/pack/ShownText.h"

#include "core/ErrorChain.h"
#include "core/Pxml.h"
#include "platform/FileNames.h"
#include "tools/pack/AliasNames.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Pack {

namespace {

constexpr const char* kRootName = "TarvoGroupInstallation";
constexpr const char* kDescriptionAlias = "install.xml";


// A null tag or a tag without a name matches nothing, so the root search can pass its result in
// unchecked.
bool named(const PXMLTag* tag, const char* name) {
    return tag && tag->name && std::strcmp(tag->name, name) == 0;
}

std::string textOf(const PXMLTag* tag) {
    return tag && tag->text ? std::string(tag->text) : std::string();
}

// An absent attribute and an empty one look the same here; readFile asks the parser directly for
// Alias because it has to tell them apart.
std::string attributeOf(const PXML& xml, int32_t tag, const char* name) {
    const char* value = xml.getAttribute(tag, name);
    return value ? std::string(value) : std::string();
}

// The installer's own derivation: the element's text without its slashes, colons and backslashes.
std::string derivedAlias(const std::string& path) {
    // For example "docs\readme.txt" becomes "docsreadme.txt". Different paths can meet in one
    // alias, as "a/bc" and "ab/c" both give "abc"; readFile catches that.
    std::string alias;
    std::copy_if(path.begin(), path.end(), std::back_inserter(alias),
                 [](char c) { return c != '/' && c != ':' && c != '\\'; });
    return alias;
}

// A path below the payload folder never climbs out of it: no component is "..".
bool leavesItsFolder(const std::string& path) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        // Whole components are compared, so "a..b" passes, while "a\..\b" is caught on the second
        // round, where start is 2 and end is 4.
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

std::string lastComponent(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool parseDescription(const char* xmlText, PXML& xml, std::string& error) {
    KUtils::ErrorRecord* parseError = nullptr;
    // The strict parse answers true on failure, and takeErrorText then both reads and releases the
    // chain.
    if (xml.parseTextStrict(parseError, xmlText, -1, PXML::kAllChecks)) {
        error = "the description does not parse: " + takeErrorText(parseError);
        return false;
    }
    // The first top-level element; a declaration ("<?xml ...?>") does not count.
    const PXMLTag* root = nullptr;
    for (int32_t i = 0; i < xml.getTagCount() && !root; ++i) {
        const PXMLTag* tag = xml.getTag(i);
        if (tag->parent < 0 && tag->name && tag->name[0] != '?' && tag->name[0] != '!')
            root = tag;
    }
    if (!named(root, kRootName)) {
        error = "the description's root element is " + quoted(root && root->name ? root->name : "") + ", not " +
                quoted(kRootName);
        return false;
    }
    return true;
}

class DescriptionReader {
public:
    DescriptionReader(const PXML& xml, PackageDescription& description, std::vector<std::string>& warnings)
        : xml_(xml), description_(description), warnings_(warnings) {
        // Reserving the description's own name up front makes an alias such as "Install.XML" fail
        // the case check in readFile; the exact spelling is dealt with before that check.
        aliasOfKey_.emplace(Platform::fileNameKey(kDescriptionAlias), kDescriptionAlias);
    }

    bool read(std::string& error) {
        for (int32_t i = 0; i < xml_.getTagCount(); ++i) {
            const PXMLTag* tag = xml_.getTag(i);
            const bool ok = named(tag, "FN")                     ? readFile(*tag, error)
                            : named(tag, "InstallationBinary")   ? readInstallation(*tag, error)
                            : named(tag, "SplashScreen") || named(tag, "Image") ? readImage(*tag)
                                                                               : true;
            if (!ok)
                return false;
        }
        return collectStartAliases();
    }

private:
    bool inNamedFileSet(const PXMLTag& file) const {
        const PXMLTag* set = xml_.getTag(file.parent);
        return named(set, "FileSet") && !attributeOf(xml_, set->index, "Name").empty();
    }

    bool readFile(const PXMLTag& tag, std::string& error) {
        const std::string path = textOf(&tag);
        // The installer skips an FN without text, and the files of a set without a name.
        if (path.empty() || !inNamedFileSet(tag))
            return true;
        const char* explicitAlias = xml_.getAttribute(tag.index, "Alias");
        // An Alias attribute that is present but empty is taken as it stands and refused below;
        // only an absent one falls back to the derived alias, which is empty too for a path made
        // of separators alone.
        DescribedFile file{explicitAlias ? std::string(explicitAlias) : derivedAlias(path), path, lastComponent(path),
                           tag.parent, tag.index};
        if (file.alias.empty()) {
            error = "FN " + quoted(path) + " has an empty alias";
            return false;
        }
        // The size counts bytes, not characters: 258 pass, 259 are refused.
        if (file.alias.size() > maxDescribedAliasLength) {
            error = "FN " + quoted(path) + ": its alias is longer than " + std::to_string(maxDescribedAliasLength) +
                    " bytes, so the installer could never find it";
            return false;
        }
        if (leavesItsFolder(path)) {
            error = "FN " + quoted(path) + " leaves the payload folder";
            return false;
        }
        if (const std::string refusal = aliasRefusal(file.alias); !refusal.empty()) {
            error = "FN " + quoted(path) + ": its alias " + quoted(file.alias) + " cannot be extracted: " + refusal;
            return false;
        }
        if (file.alias == kDescriptionAlias) {
            // "install.xml" itself installs the description (an uninstaller reads its copy): the header's
            // entry serves it. Any other file under that alias would be shadowed by the description.
            if (path == kDescriptionAlias)
                return true;
            error = "FN " + quoted(path) + " takes the alias \"install.xml\", which is the description's own";
            return false;
        }
        const auto known = pathOfAlias_.find(file.alias);
        // A repeat of alias and path is dropped, and the first element's tag indices stay. Paths
        // are compared as written: "a\b.txt" and "a/b.txt" both derive "ab.txt" and count as two
        // files.
        if (known != pathOfAlias_.end()) {
            if (known->second == path)
                return true;
            error = "the alias " + quoted(file.alias) + " names two files: " + quoted(known->second) + " and " +
                    quoted(path);
            return false;
        }
        // Aliases that differ only in case would land on one file of the machine.
        const auto [folded, added] = aliasOfKey_.emplace(Platform::fileNameKey(file.alias), file.alias);
        // emplace leaves an existing entry alone, so folded then points to the earlier alias. A
        // plain repeat would be refused here too, which is why the exact lookup comes first.
        if (!added) {
            error = "the aliases " + quoted(folded->second) + " and " + quoted(file.alias) +
                    " differ only in case, so their files would land on one file";
            return false;
        }
        pathOfAlias_[file.alias] = path;
        description_.files.push_back(std::move(file));
        return true;
    }

    bool readInstallation(const PXMLTag& tag, std::string& error) {
        DescribedInstallation installation{attributeOf(xml_, tag.index, "Alias"), textOf(&tag)};
        if (installation.path.empty()) {
            error = "an InstallationBinary element names no installation file";
            return false;
        }
        if (leavesItsFolder(installation.path)) {
            error = "the InstallationBinary " + quoted(installation.path) + " leaves the payload folder";
            return false;
        }
        if (installation.alias.empty()) {
            error = "the InstallationBinary " + quoted(installation.path) + " has no alias";
            return false;
        }
        // Installation aliases are compared only with one another, exactly as written; a repeat
        // with the same path is kept once.
        for (const DescribedInstallation& known : description_.installations) {
            if (known.alias != installation.alias)
                continue;
            if (known.path == installation.path)
                return true;
            error = "the installation alias " + quoted(installation.alias) + " names two files: " + quoted(known.path) +
                    " and " + quoted(installation.path);
            return false;
        }
        description_.installations.push_back(std::move(installation));
        return true;
    }

    bool readImage(const PXMLTag& tag) {
        const std::string alias = textOf(&tag);
        if (!alias.empty())
            images_.push_back({alias, tag.name});
        return true;
    }

    // Needs pathOfAlias_ complete, so it runs after the walk. Aliases keep the order of their
    // first image and appear once, while a missing one is warned of for each element that names
    // it, without failing the reading. The lookup is exact: "Logo.bmp" does not find a file packed
    // as "logo.bmp".
    bool collectStartAliases() {
        for (const auto& [alias, element] : images_) {
            if (!pathOfAlias_.contains(alias)) {
                warnings_.push_back("the " + element + " image " + quoted(alias) + " is packed by no FN element");
                continue;
            }
            if (std::find(description_.startAliases.begin(), description_.startAliases.end(), alias) ==
                description_.startAliases.end())
                description_.startAliases.push_back(alias);
        }
        return true;
    }

    const PXML& xml_;
    PackageDescription& description_;
    std::vector<std::string>& warnings_;
    // Hashed: 100,000 aliases share long beginnings that ordered maps would compare again and again.
    std::unordered_map<std::string, std::string> pathOfAlias_;
    std::unordered_map<std::u32string, std::string> aliasOfKey_;   // by the alias's folded name
    std::vector<std::pair<std::string, std::string>> images_;  // alias, element name
};

} // namespace

bool readPackageDescription(const char* xmlText, PackageDescription& description, std::vector<std::string>& warnings,
                            std::string& error) {
    // The description starts afresh on each call, while warnings are added to what the caller
    // passes in. After a refused element it holds only what was accepted before it.
    description = PackageDescription{};
    PXML xml;
    if (!parseDescription(xmlText ? xmlText : "", xml, error))
        return false;
    DescriptionReader reader(xml, description, warnings);
    return reader.read(error);
}

} // namespace Pack
