// PDynBuf: a heap block from the program's allocator (KUtils::memAlloc / memRealloc), owned and freed by
// the destructor. The XML reader keeps its scratch buffers in two of them.
//
//   PDynBuf scratch;
//   if (void* grown = KUtils::memRealloc(scratch.data, 4096)) {
//       scratch.data = static_cast<char*>(grown);
//       scratch.size = 4096;
//   }
#pragma once

#include <cstdint>

class PDynBuf {
public:
    char* data = nullptr;
    int64_t size = 0;

    PDynBuf() = default;
    PDynBuf(const PDynBuf&) = delete;
    PDynBuf& operator=(const PDynBuf&) = delete;
    virtual ~PDynBuf();
};
