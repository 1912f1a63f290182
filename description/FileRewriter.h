// FileRewriter: rewrites a text file line by line through a temporary copy. It copies the target into a
// temporary file (named by the installer's getTempFileName), then gives the copy for reading and the
// target, emptied, for writing; the file modifications read the old lines from the one and write the new
// text to the other. The target is opened (and so emptied) only after the copy succeeded, so a failure
// leaves it as it was. The destructor closes both and removes the copy (also one that failed halfway).
//
//   FileRewriter rewriter(installer, "C:\\Program Files\\App\\app.ini");
//   if (!rewriter.isReady()) return 1;
//   while (std::fgets(line, sizeof line, rewriter.input())) std::fputs(line, rewriter.output());
#pragma once

#include <cstdio>

class Installer;

class FileRewriter {
public:
    static constexpr int kTempNameSize = 1024;

    FileRewriter(Installer& installer, const char* targetPath);
    FileRewriter(const FileRewriter&) = delete;
    FileRewriter& operator=(const FileRewriter&) = delete;
    ~FileRewriter();

    // True when the copy was made and both files are open.
    bool isReady() const { return input_ && output_; }
    bool copySucceeded() const { return copied_; }
    // The copy, opened for reading in text mode; null when it could not be made or opened.
    std::FILE* input() const { return input_; }
    // The target, opened for writing in text mode; null when the copy failed or it could not be opened.
    std::FILE* output() const { return output_; }
    const char* temporaryName() const { return tempName_; }

private:
    char tempName_[kTempNameSize] = {};
    bool copied_ = false;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};
