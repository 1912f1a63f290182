// The installer's own reading of a description for the description check: the installer's parser, its
// model and its initialisation sequence, in installation or in uninstallation mode, with the default
// values only (no configuration file, no command line, a machine that holds nothing: the installer's
// system operations answer "nothing found"). What the installer logs on the way is kept.
//
//   Pack::CheckedModel model(text, Pack::CheckedMode::Uninstall);
//   if (model.initialisationResult() != 0) ... model.log() ...
//   model.installer().dialogs() ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Installer;

namespace Pack {

enum class CheckedMode { Install, Uninstall };

class CheckedModel {
public:
    // Parses `text` (NUL-terminated) as the installer does in that mode (every parse check when it
    // installs; none when the uninstaller re-reads its installed copy) and runs the initialisation
    // sequence when the text parses.
    CheckedModel(const char* text, CheckedMode mode);
    ~CheckedModel();
    CheckedModel(const CheckedModel&) = delete;
    CheckedModel& operator=(const CheckedModel&) = delete;

    Installer& installer();
    const Installer& installer() const;
    CheckedMode mode() const { return mode_; }
    // Empty when the text parsed; else the parser's message, and the line it stopped at.
    const std::string& parseError() const { return parseError_; }
    int32_t parseErrorLine() const { return parseErrorLine_; }
    // What Installer::initInstallation returned (not run when the text did not parse: -1); for an
    // embedded-only description, what the embedded installation's shorter sequence gave.
    int32_t initialisationResult() const { return result_; }
    // The description has no dialogs at all: it can only be installed embedded in another installation.
    bool embeddedOnly() const { return embeddedOnly_; }
    // The lines the installer logged during the sequence.
    const std::vector<std::string>& log() const { return log_; }
    bool logged(const std::string& line) const;

private:
    class Installation;
    std::unique_ptr<Installation> installer_;
    CheckedMode mode_;
    std::string parseError_;
    int32_t parseErrorLine_ = 0;
    int32_t result_ = -1;
    bool embeddedOnly_ = false;
    std::vector<std::string> log_;
};

} // namespace Pack
