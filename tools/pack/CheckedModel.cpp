#include "tools/pack/CheckedModel.h"

#include <algorithm>

#include "core/CmdParamList.h"
#include "description/Installer.h"
#include "tools/pack/CapturedLog.h"

namespace Pack {

std::vector<std::string> CapturedLog::takeLines() {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    if (start < text_.size())
        lines.push_back(text_.substr(start));
    text_.clear();
    return lines;
}

// The installer as the check runs it: the description is given, not unpacked from a package; the machine
// it asks holds nothing, so every search finds nothing and every default value is the description's own.
class CheckedModel::Installation : public Installer {
public:
    explicit Installation(CheckedMode mode) {
        setLogSink(&log_, 1);
        setArgumentList(&arguments_);
        KUtils::ErrorRecord* error = nullptr;
        getVariableManager()->init(error, "HostInstallation", this, &log_);
        KUtils::releaseError(error);
        if (mode == CheckedMode::Uninstall) {
            // The uninstaller's state after it read its action log: uninstall mode, nothing recorded.
            parsedLog_.parsed = 1;
            initFlags_ |= kInstalledCopy;
        }
    }

    bool isInstalledCopy() override { return true; }  // no package to ask for the files' sizes

    KUtils::ErrorRecord* createEmbeddedInstaller(KUtils::ErrorRecord*& error, const PackageInstallationEntry&,
                                                 bool) override {
        return KUtils::makeError(error, "CheckedModel", -1, "embedded installations are not opened by the check");
    }
    KUtils::ErrorRecord* initValuesFromLogFile(KUtils::ErrorRecord*& error) override { return error; }
    KUtils::ErrorRecord* initValuesFromLogWrapper(KUtils::ErrorRecord*& error) override { return error; }

    CapturedLog& log() { return log_; }

private:
    CapturedLog log_;
    CmdParamList arguments_;
};

CheckedModel::CheckedModel(const char* text, CheckedMode mode)
    : installer_(std::make_unique<Installation>(mode)), mode_(mode) {
    const uint32_t flags = mode == CheckedMode::Install ? PXML::kAllChecks : 0;
    KUtils::ErrorRecord* error = nullptr;
    if (installer_->description().parseTextStrict(error, text, -1, flags, &parseErrorLine_)) {
        // The messages alone, outermost first: the codes and sources are the program's, not the author's.
        for (const KUtils::ErrorRecord* record = error; record; record = record->next) {
            if (record->message[0])
                parseError_ += (parseError_.empty() ? "" : ": ") + std::string(record->message);
        }
        if (parseError_.empty())
            parseError_ = "the parser failed";
        KUtils::releaseError(error);
        return;
    }
    if (installer_->description().getTagCount() < 1) {
        parseError_ = "the text holds no element";
        parseErrorLine_ = 1;
        return;
    }
    result_ = installer_->initInstallation();
    const PXML& document = installer_->description();
    if (result_ != 0 && document.findNextTagByName("Dialogs", -1) < 0 &&
        document.findNextTagByName("UninstallDialogs", -1) < 0 && document.findNextTagByName("ProductDesc", -1) >= 0) {
        // No dialogs at all: an installation made to be embedded in another, which initialises it without
        // them (its product, file sets, control variables and default values).
        embeddedOnly_ = true;
        installer_->readControlVariables();
        installer_->readExcludedVariables();
        result_ = installer_->initDefaultValues() == 0 ? 0 : -1;
    }
    log_ = installer_->log().takeLines();
    if (result_ != 0 && !embeddedOnly_) {
        // The sequence stopped early; its later steps still give the variables their values, so that the
        // rules about variables judge the description rather than the stop.
        installer_->readControlVariables();
        installer_->readExcludedVariables();
        installer_->initDefaultValues();
        installer_->log().takeLines();
    }
}

CheckedModel::~CheckedModel() = default;

Installer& CheckedModel::installer() { return *installer_; }
const Installer& CheckedModel::installer() const { return *installer_; }

bool CheckedModel::logged(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
}

} // namespace Pack
