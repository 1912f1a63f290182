// ConsoleInterface::Automated: the input provider of an unattended run. The configuration file of default
// values has set the variables before the dialogs run, so it accepts every default: a field's current
// value, a question's or a list's default choice. At its start it checks that the configuration file it was
// given is one (an XML document with a "DefValues" element); at the end it prints whether the automatic
// installation (or uninstallation) succeeded.
//
//   ConsoleInterface::Automated automated("C:\\Setup\\answers.xml", false, ConsoleStreams::standard());
//   if (!automated.init()) ...   // the file is missing or is no configuration file (said on the console)
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/InputProvider.h"
#include "console/ConsoleStreams.h"

namespace ConsoleInterface {

class Automated : public InputProvider {
public:
    static constexpr size_t kFileNameSize = 1560;

    // `configFile` null or empty: no file to check.
    Automated(const char* configFile, bool uninstall, ConsoleStreams& console);

    bool init() override;
    bool getText(const char* prompt, char* buffer, size_t size, const char* defaultText, const char* alternativeText,
                 bool echo) override;
    int32_t askChoice(const char* prompt, int32_t defaultIndex, const char* first, const char* second,
                      int32_t matchMode, int32_t prefix) override;
    int32_t askList(const char* prompt, int32_t defaultIndex, const PStringArray& options,
                    const uint8_t* enabled) override;
    void showInformation(const char* text) override;
    bool finish(bool hasErrors) override;
    bool isUnattended() const override { return true; }

    const char* fileName() const { return fileName_; }

private:
    char fileName_[kFileNameSize] = {};
    bool uninstall_;
    ConsoleStreams& console_;
};

} // namespace ConsoleInterface
