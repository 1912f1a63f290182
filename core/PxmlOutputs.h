// The places PXML's writer sends a document to: a C run-time file (opened in text mode by its caller, so
// that the run time turns each LF into CR LF), and a byte stream, written the same way: every LF reaches
// the stream as CR LF. The stream output gathers bytes into blocks; its first failure sticks.
//
//   PXMLStreamOutput output(stream);
//   bool ok = xml.writeTag(root, output, 0) == 0 && output.flush();
//   if (!ok) ... output.takeError() tells why
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/ErrorChain.h"
#include "core/Pxml.h"

class PXMLCFileOutput : public PXMLOutput {
public:
    explicit PXMLCFileOutput(std::FILE* file) : file_(file) {}
    bool write(const char* data, size_t length) override;

private:
    std::FILE* file_;
};

class PXMLStreamOutput : public PXMLOutput {
public:
    explicit PXMLStreamOutput(PStream& stream) : stream_(stream) {}
    PXMLStreamOutput(const PXMLStreamOutput&) = delete;
    PXMLStreamOutput& operator=(const PXMLStreamOutput&) = delete;
    ~PXMLStreamOutput() override;

    bool write(const char* data, size_t length) override;
    // Writes what is gathered; false when this or an earlier block could not be written.
    bool flush();
    // The chain of the failed write (null when none); the caller owns it.
    KUtils::ErrorRecord* takeError();

private:
    bool put(char c);

    static constexpr size_t kBlockSize = 8192;
    PStream& stream_;
    char block_[kBlockSize];
    size_t used_ = 0;
    bool failed_ = false;
    KUtils::ErrorRecord* error_ = nullptr;
};
