// The rewrite of the action log's variable section after the post-installation programs ran.
#include "actions/ActionLog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Exceptions.h"
#include "core/SystemUtilsFiles.h"
#include "description/Installer.h"
#include "platform/Files.h"

namespace ActionLog {

namespace {

bool beginsWith(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

class RewriteFiles {
public:
    RewriteFiles(const char* logPath, std::string temporaryPath) : temporaryPath_(std::move(temporaryPath)) {
        log_ = KUtils::fopenUtf8(logPath, "rb");
        if (!log_)
            throw InstallerError("ERROR: Opening action file (%s)", logPath);
        output_ = KUtils::fopenUtf8(temporaryPath_.c_str(), "wb");
        if (!output_) {
            std::fclose(log_);
            throw InstallerError("ERROR: Creating temp file for new log (%s)", temporaryPath_.c_str());
        }
    }
    RewriteFiles(const RewriteFiles&) = delete;
    RewriteFiles& operator=(const RewriteFiles&) = delete;
    // A rewrite that did not finish leaves the log alone and nothing beside it.
    ~RewriteFiles() {
        closeBoth();
        if (!committed_)
            Platform::deleteFile(temporaryPath_);
    }

    std::FILE* log() const { return log_; }
    std::FILE* output() const { return output_; }

    void write(const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), output_) != text.size())
            writeFailed_ = true;
    }

    // Both closed; the new log takes the old one's place.
    void commit(const char* logPath) {
        const bool closed = closeBoth();
        if (writeFailed_ || !closed || Platform::copyFile(temporaryPath_, logPath, false) != 0)
            throw InstallerError("ERROR: Writing new action file (%s)", logPath);
        Platform::deleteFile(temporaryPath_);
        committed_ = true;
    }

private:
    bool closeBoth() {
        bool closed = true;
        if (log_)
            std::fclose(log_);
        if (output_ && std::fclose(output_) != 0)
            closed = false;
        log_ = nullptr;
        output_ = nullptr;
        return closed;
    }

    std::string temporaryPath_;
    std::FILE* log_ = nullptr;
    std::FILE* output_ = nullptr;
    bool writeFailed_ = false;
    bool committed_ = false;
};

std::string rewritePathBeside(const char* logPath) {
    const char* slash = std::strrchr(logPath, '/');
    const char* backslash = std::strrchr(logPath, '\\');
    const char* last = slash > backslash ? slash : backslash;
    const std::string directory = last ? std::string(logPath, static_cast<size_t>(last - logPath + 1)) : "";
    return directory + kRewriteFileName;
}

} // namespace

void rewriteLogVariables(Installer& installer) {
    char logPath[Installer::kPathSize] = {};
    if (installer.getInstallLogFile(logPath, sizeof logPath) != 0 || !*logPath)
        throw InstallerError("ERROR: Obtaining install actionlog filename");
    RewriteFiles files(logPath, rewritePathBeside(logPath));

    std::string line;
    for (;;) {
        if (!readLine(files.log(), line))
            throw InstallerError("ERROR: No variables in action file");
        if (beginsWith(line, kVariableCount))
            break;
        files.write(line);
    }
    // Whole lines are compared, so the tail of a long VAR line is never taken for a record.
    for (;;) {
        if (!readLine(files.log(), line))
            throw InstallerError("ERROR: No variables in action file");
        if (!beginsWith(line, kVariable))
            break;
    }

    const std::vector<LoggedVariable> variables = loggedVariables(installer);
    char count[64];
    std::snprintf(count, sizeof count, "%s%c%i\r\n", kVariableCount, '\t', static_cast<int>(variables.size()));
    files.write(count);
    for (const LoggedVariable& variable : variables)
        files.write(std::string(kVariable) + '\t' + variable.name + '\t' + variable.value + "\r\n");

    do
        files.write(line);
    while (readLine(files.log(), line));
    files.commit(logPath);
}

} // namespace ActionLog
