#include "tools/pack/PackCommand.h"

#include "core/CommandLinePath.h"
#include "platform/HostAccess.h"
#include "tools/pack/DescriptionCheck.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/OverrideBlock.h"
#include "tools/pack/OutputFile.h"
#include "tools/pack/PackageBuilder.h"
#include "tools/pack/PackageExtraction.h"
#include "tools/pack/PackageListing.h"
#include "tools/pack/ShownText.h"

#include <charconv>
#include <map>
#include <optional>

namespace Pack {

namespace {

constexpr const char* kProgram = "installer-pack";

// The parsed command line: the command, its positional arguments and its options.
struct Arguments {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;   // by long name; flags hold ""
    std::map<std::string, std::string> given;     // path options as the person wrote them, for messages
    std::vector<std::string> overrides;            // every --override, in order
};

struct OptionSpec {
    const char* name;
    char shortName;
    bool takesValue;
    bool isPath = false;  // read as the person typed it: relative to the folder the tool was started in
};

constexpr OptionSpec kOptions[] = {
    {"stub", 's', true, true}, {"description", 'd', true, true}, {"payload", 'p', true, true},
    {"output", 'o', true, true}, {"data", 0, true},     {"header", 0, true},
    {"stripes", 0, true},      {"level", 0, true},      {"offset", 0, true},
    {"all", 0, false},         {"help", 'h', false},    {"override", 0, true},
    {"no-check", 0, false},
};

const OptionSpec* findOption(const std::string& argument) {
    for (const OptionSpec& spec : kOptions) {
        if (argument == std::string("--") + spec.name ||
            (spec.shortName && argument == std::string("-") + spec.shortName))
            return &spec;
    }
    return nullptr;
}

bool parseArguments(const std::vector<std::string>& list, Arguments& arguments, std::string& error) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& argument = list[i];
        if (argument.size() > 1 && argument[0] == '-') {
            std::string name = argument;
            std::optional<std::string> value;
            if (const std::size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
            const OptionSpec* spec = findOption(name);
            if (!spec) {
                error = "unknown option " + argument;
                return false;
            }
            if (spec->takesValue && !value) {
                if (i + 1 == list.size()) {
                    error = "the option --" + std::string(spec->name) + " needs a value";
                    return false;
                }
                value = list[++i];
            }
            if (!spec->takesValue && value) {
                error = "the option --" + std::string(spec->name) + " takes no value";
                return false;
            }
            if (spec->isPath) {
                arguments.given[spec->name] = *value;
                value = KUtils::commandLinePath(value->c_str());
            }
            arguments.options[spec->name] = value.value_or("");
            if (spec->name == std::string_view("override"))
                arguments.overrides.push_back(*value);
        } else if (arguments.command.empty()) {
            arguments.command = argument;
        } else {
            // The first word after list or extract is the installer file; the rest are aliases.
            const bool isFile = arguments.positional.empty() && arguments.command != "build";
            arguments.positional.push_back(isFile ? KUtils::commandLinePath(argument.c_str()) : argument);
        }
    }
    return true;
}

bool has(const Arguments& arguments, const char* name) {
    return arguments.options.contains(name);
}

std::string option(const Arguments& arguments, const char* name) {
    const auto found = arguments.options.find(name);
    return found == arguments.options.end() ? std::string() : found->second;
}

bool parseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, value);
    return result == std::errc() && stop == end && !text.empty() && value >= low && value <= high;
}

bool parseBlobOptions(const Arguments& arguments, FolderPackageOptions& options, std::string& error) {
    for (const auto& [name, blob] : {std::pair{"data", &options.dataBlob}, std::pair{"header", &options.headerBlob}}) {
        const std::string kind = option(arguments, name);
        if (kind.empty() || kind == "plain")
            continue;
        if (kind != "solid") {
            error = "--" + std::string(name) + " is \"plain\" or \"solid\", not \"" + kind + "\"";
            return false;
        }
        blob->compression = BlobCompression::Solid;
    }
    int64_t stripes = 1;
    int64_t level = -1;
    if (has(arguments, "stripes") && !parseNumber(option(arguments, "stripes"), 1, 256, stripes)) {
        error = "--stripes is a number from 1 to 256, not \"" + option(arguments, "stripes") + "\"";
        return false;
    }
    if (has(arguments, "level") && !parseNumber(option(arguments, "level"), -1, 9, level)) {
        error = "--level is a number from 0 to 9 (or -1 for zlib's default), not \"" + option(arguments, "level") + "\"";
        return false;
    }
    for (BlobOptions* blob : {&options.dataBlob, &options.headerBlob}) {
        blob->stripes = uint32_t(stripes);
        blob->level = int(level);
    }
    return true;
}

std::string missingOptions(const Arguments& arguments, std::initializer_list<const char*> required) {
    std::string missing;
    for (const char* name : required) {
        if (option(arguments, name).empty())
            missing += (missing.empty() ? "--" : ", --") + std::string(name);
    }
    return missing;
}

std::string summary(const PackManifest& manifest, const std::string& output, uint64_t size, std::size_t offset) {
    std::size_t header = 0;
    std::size_t duplicates = 0;
    for (const PackEntry& entry : manifest.entries) {
        header += entry.blob == BlobKind::Header;
        duplicates += !entry.duplicateOf.empty();
    }
    return "wrote " + output + ": " + std::to_string(size) + " bytes, package at offset " + std::to_string(offset) +
           ", " + std::to_string(manifest.entries.size()) + " files (" + std::to_string(header) +
           " in the header blob, " + std::to_string(duplicates) + " duplicates), " +
           std::to_string(manifest.installations.size()) + " embedded installations\n";
}

// Each message on its line; names in it come from packages and command lines, so their control characters
// are shown escaped.
void reportErrors(const std::vector<std::string>& errors, CommandOutput& output) {
    for (const std::string& error : errors)
        output.err += std::string(kProgram) + ": error: " + shown(error) + "\n";
}

void reportError(const std::string& error, CommandOutput& output) {
    reportErrors({error}, output);
}

std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

// Checks the description of --description against the payload: its findings go to the error output.
// False when it cannot be read (`error` says why).
bool runDescriptionCheck(const Arguments& arguments, const std::string& payload, bool& clean, CommandOutput& output,
                         std::string& error) {
    const std::string path = option(arguments, "description");
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path, bytes, error)) {
        error = "cannot read the description " + path + ": " + error;
        return false;
    }
    const auto given = arguments.given.find("description");
    const std::vector<CheckFinding> findings = checkDescription(std::string(bytes.begin(), bytes.end()), payload);
    output.err += formatFindings(given == arguments.given.end() ? path : given->second, findings);
    clean = !hasErrors(findings);
    return true;
}

int runCheck(const Arguments& arguments, CommandOutput& output) {
    if (option(arguments, "description").empty()) {
        output.err += std::string(kProgram) + ": error: check needs --description\n";
        return kExitUsage;
    }
    if (!arguments.positional.empty()) {
        reportError("check takes no argument " + quoted(arguments.positional[0]), output);
        return kExitUsage;
    }
    bool clean = false;
    std::string error;
    if (!runDescriptionCheck(arguments, option(arguments, "payload"), clean, output, error)) {
        reportError(error, output);
        return kExitInput;
    }
    return clean ? kExitSuccess : kExitCheck;
}

int runBuild(const Arguments& arguments, CommandOutput& output) {
    if (const std::string missing = missingOptions(arguments, {"stub", "description", "output"}); !missing.empty()) {
        output.err += std::string(kProgram) + ": error: build needs " + missing + "\n";
        return kExitUsage;
    }
    if (!arguments.positional.empty()) {
        reportError("build takes no argument " + quoted(arguments.positional[0]), output);
        return kExitUsage;
    }
    FolderPackageOptions options{option(arguments, "description"), option(arguments, "payload"), {}, {}};
    std::string error;
    if (!parseBlobOptions(arguments, options, error)) {
        reportError(error, output);
        return kExitUsage;
    }
    if (!has(arguments, "no-check")) {
        bool clean = false;
        const std::string payload = options.payloadFolder.empty() ? folderOf(options.descriptionPath)
                                                                  : options.payloadFolder;
        if (!runDescriptionCheck(arguments, payload, clean, output, error)) {
            reportError(error, output);
            return kExitInput;
        }
        if (!clean) {
            reportError("the description has errors, so no installer was written (--no-check writes it anyway)",
                        output);
            return kExitInput;
        }
    }
    PackManifest manifest;
    std::vector<std::string> warnings;
    const bool described = manifestFromFolder(options, manifest, warnings, error);
    for (const std::string& warning : warnings)
        output.err += std::string(kProgram) + ": warning: " + shown(warning) + "\n";
    const std::string stubPath = option(arguments, "stub");
    std::vector<uint8_t> stub;
    if (described && !readFileBytes(stubPath, stub, error))
        error = "cannot read the stub " + stubPath + ": " + error;
    else if (described && !writeOverrideRules(arguments.overrides, stub, error))
        error = stubPath + ": " + error;
    if (!error.empty()) {
        reportError(error, output);
        return kExitInput;
    }
    const std::string target = option(arguments, "output");
    // The installer goes where the person said, also on the host outside the machine.
    if (const uint32_t code = Platform::allowHostFile(target); code != 0) {
        reportError("cannot write " + target + ": " + systemErrorText(code), output);
        return kExitOutput;
    }
    // Written as it is made, beside the target; a failure on the way leaves the target as it was.
    PartialOutputFile installer;
    if (!installer.open(target, stubPath, error)) {
        reportError(error, output);
        return kExitOutput;
    }
    if (!writeInstaller(stub, manifest, installer, error)) {
        const bool outputFailed = installer.failed();
        reportError(outputFailed ? error : stubPath + ": " + error, output);
        return outputFailed ? kExitOutput : kExitInput;
    }
    const uint64_t size = installer.size();
    if (!installer.commit(error)) {
        reportError(error, output);
        return kExitOutput;
    }
    output.out += summary(manifest, shown(target), size, stub.size());
    return kExitSuccess;
}

// The listing of the package and the override rules of the installer; each broken entry is one of errors.
int listWithOverrides(const std::string& file, std::optional<int64_t> offset, CommandOutput& output,
                      std::vector<std::string>& errors) {
    OpenedInstaller opened;
    if (int code = openInstaller(file, offset, opened, errors[0]))
        return code;
    errors.clear();
    if (int code = listInstaller(file, opened, output.out, errors))
        return code;
    // The rules lie in the executable image, before the package.
    std::vector<uint8_t> image;
    std::string error;
    if (!readFileStart(file, opened.offset, image, error)) {
        errors.push_back(error);
        return kExitInput;
    }
    output.out += listOverrideRules(image);
    return kExitSuccess;
}

int runRead(const Arguments& arguments, CommandOutput& output) {
    const bool extracting = arguments.command == "extract";
    const bool all = has(arguments, "all");
    const std::size_t wanted = arguments.positional.size();
    std::string usage;
    if (wanted == 0)
        usage = arguments.command + " needs the installer file";
    else if (!extracting && (wanted > 1 || all || has(arguments, "output")))
        usage = "list takes only the installer file and --offset";
    else if (extracting && (wanted > 1) == all)
        usage = "extract needs the aliases to extract, or --all";
    else if (extracting && option(arguments, "output").empty())
        usage = "extract needs --output FOLDER";
    std::optional<int64_t> offset;
    int64_t value = 0;
    if (usage.empty() && has(arguments, "offset")) {
        if (!parseNumber(option(arguments, "offset"), 0, INT64_MAX, value))
            usage = "--offset is a byte position, not \"" + option(arguments, "offset") + "\"";
        offset = value;
    }
    if (!usage.empty()) {
        reportError(usage, output);
        return kExitUsage;
    }
    const std::string& file = arguments.positional[0];
    std::vector<std::string> errors(1);
    int code = kExitSuccess;
    if (extracting) {
        const std::vector<std::string> aliases(arguments.positional.begin() + 1, arguments.positional.end());
        // The files go where the person said, also on the host outside the machine.
        if (const uint32_t allowed = Platform::allowHostFolder(option(arguments, "output")); allowed != 0) {
            reportError("cannot write into " + option(arguments, "output") + ": " + systemErrorText(allowed), output);
            return kExitOutput;
        }
        code = extractFromInstaller(file, offset, aliases, all, option(arguments, "output"), output.out, errors[0]);
    } else {
        code = listWithOverrides(file, offset, output, errors);
    }
    if (code != kExitSuccess)
        reportErrors(errors, output);
    return code;
}

} // namespace

std::string packCommandHelp() {
    return R"(Usage:
  installer-pack build --stub FILE --description FILE --output FILE [options]
  installer-pack check --description FILE [--payload FOLDER]
  installer-pack list FILE [--offset N]
  installer-pack extract FILE ALIAS... --output FOLDER [--offset N]
  installer-pack extract FILE --all --output FOLDER [--offset N]
  installer-pack --help

build   Writes an installer: the stub executable with its package-offset marker patched, the package
        behind it and a "v3sum: " checksum trailer. The package holds install.xml and the images its
        start shows (SplashScreen, Image) in the header blob, every file the description's FileSet/FN
        elements name in the data blob under the alias the installer asks for (the Alias attribute, else
        the path without its slashes, colons and backslashes), files with equal contents once, and the
        package of every InstallationBinary; an FN of "install.xml" itself installs the description.
        Paths with a ".." component and aliases that extract would refuse or that differ from another
        only in case are refused. The description is checked first (see check); with errors nothing is
        written. The output is written beside its target and renamed into place when complete.
  -s, --stub FILE          the installer executable without a package
  -d, --description FILE   the installation description (install.xml)
  -p, --payload FOLDER     where the description's paths start (default: the description's folder)
  -o, --output FILE        the installer to write (replaced when it exists)
      --data plain|solid   the data blob: one zlib stream per file, or one compressed whole (default plain)
      --header plain|solid the header blob likewise (default plain)
      --stripes N          solid blobs are cut into N zlib streams, 1 to 256 (default 1)
      --level N            zlib level 0 to 9 (default: zlib's own)
      --no-check           write the installer even when the description check finds errors
      --override RULE      a command-line override rule written into the installer (repeatable, up to
                           32): "CONDITIONS:IMPLICATIONS", two lists of options separated by commas, as
                           on the installer's command line without their dash ("gui=0", "auto"). When
                           the installer's command line holds one of the conditions (an option of that
                           name and, when the condition gives one, that value; case ignored), it acts as
                           if the implications had been given too. Without conditions (":gui=0,auto")
                           the rule always applies. An option cannot hold ",", nor a condition ":"; the
                           rules take at most 4,096 bytes.

check   Reads the description as the installer does (its parser, its model and its initialisation, in
        installation and in uninstallation mode, with the default values) and reports each problem as
        "FILE:LINE: error: TEXT" or "FILE:LINE: warning: TEXT". Errors are what the installer would
        refuse or fail on: XML it rejects or reads otherwise than a well-formed reading, a missing
        dialog list or ProductDesc or DefValues, no UninstallDialogs while the installation registers an
        uninstaller, a dialog flow that never reaches a Finish dialog, a FileSet without a Name, a file
        without Dest or missing from the payload (with --payload), destinations that differ only in
        case, conditions and formulas that do not parse, an unknown DataType, an alias or embedded
        installation that nothing packs. Warnings are elements and attributes it does not read where
        they stand, values it reads otherwise than they look (Executable="no" sets the flag), variables
        used but never given a value and control variables that are not named.
  -d, --description FILE   the installation description
  -p, --payload FOLDER     where the description's paths start: their files must be there

list    Verifies the installer's checksum trailer and lists its files (blob, size, alias, source name or
        "= ALIAS" for a duplicate), its embedded installations with the offsets of their packages and
        the command-line override rules it carries.
extract Writes the files of the aliases (or of all) into FOLDER, each named by its alias; aliases hold no
        folders, so every file lands in FOLDER itself. The installer is read once: its trailer is verified
        on the way, and the files are renamed into place from temporary files only when it matched and
        every file was written, so a damaged installer changes nothing. Aliases that are no plain file
        name, that begin with "~installer-pack-" (its temporary files) or that would land on one file with
        another alias are refused.
      --offset N           read the package at byte N, such as an embedded installation's
  -o, --output FOLDER      where the files go (created when missing)

Paths are those of the machine named by TARVO_INSTALLER_MACHINE; host paths are its drive Z:.

Exit codes:
  0  success (check: no error, warnings allowed)
  1  wrong use: unknown command or option, missing or malformed argument; check: the description has
     errors
  2  an input cannot be read, or the description, a payload file or the stub is unfit
  3  the file holds no readable package, or not the alias asked for
  4  the checksum trailer does not match: the file is damaged
  5  an output file cannot be written
)";
}

int runPackCommand(const std::vector<std::string>& list, CommandOutput& output) {
    Arguments arguments;
    std::string error;
    if (!parseArguments(list, arguments, error)) {
        output.err += std::string(kProgram) + ": error: " + shown(error) + "\n" + "Try \"installer-pack --help\".\n";
        return kExitUsage;
    }
    if (has(arguments, "help") || arguments.command == "help") {
        output.out += packCommandHelp();
        return kExitSuccess;
    }
    if (arguments.command == "build")
        return runBuild(arguments, output);
    if (arguments.command == "check")
        return runCheck(arguments, output);
    if (arguments.command == "list" || arguments.command == "extract")
        return runRead(arguments, output);
    output.err += std::string(kProgram) + ": error: " +
                  (arguments.command.empty() ? std::string("no command given")
                                             : "unknown command " + quoted(arguments.command)) +
                  "\nTry \"installer-pack --help\".\n";
    return kExitUsage;
}

} // namespace Pack
