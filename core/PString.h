// PString: the program's shared, reference-counted UTF-8 text, always reached through a handle
// (a PString*; null means "no text", distinct from an empty text). Copying a handle raises the count,
// every holder releases its handle, and writers make the text unique first (copy on write).
// PStringArray, PIntArray and PStringPair are the containers of handles and numbers built on it.
//
//   PString* name = nullptr;
//   PString::fromText(name, "setup");
//   PString::append(name, ".exe");          // name now reads "setup.exe"
//   PString::release(name);                 // frees it; name is null again
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/GrowableArray.h"

// The record behind a handle. Its layout {realloc function, release function, text, 32-bit atomic count}
// is read by an outside library, so it stays standard-layout and in this order.
struct PString {
    using ReallocFunction = void* (*)(void* block, size_t size);
    using ReleaseFunction = void (*)(void* block);

    ReallocFunction reallocFunction;
    ReleaseFunction releaseFunction;
    char* buffer;                    // NUL-terminated when it holds a text; may be null
    std::atomic<uint32_t> refCount;  // 1 at construction, changed only atomically

    // Count 1; for size > 0 a buffer of size bytes (contents undefined), else (or when that allocation
    // fails) no text.
    explicit PString(int64_t size = 0) noexcept;
    PString(const PString&) = delete;
    PString& operator=(const PString&) = delete;

    // Objects come from the program's allocator; `new PString(n)` yields null on exhaustion. The last
    // release frees the object through its release function, so objects always live on the heap.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // A new object holding a copy of the text; null text: a null handle. Returns the handle.
    static PString*& fromText(PString*& out, const char* text);
    // The same for the first `length` bytes of a text (which need not be NUL-terminated there).
    static PString*& fromBytes(PString*& out, const char* bytes, size_t length);
    // Gives the handle a copy of the text; a null text releases the handle.
    static void assign(PString*& handle, const char* text);
    // Target releases what it held and takes the source's object; the source becomes null.
    static void moveAssign(PString*& target, PString*& source);
    // Afterwards the handle alone holds its object, with a buffer of length + 1 bytes (the old text
    // kept, cut to length, when keepText). Returns that buffer, or null when memory ran out.
    static char* makeUnique(PString*& handle, int64_t length, bool keepText);
    // Resizes the buffer of an object to size bytes and returns it; size <= 0 or a failed reallocation
    // frees the buffer and returns null.
    static char* reallocBuffer(PString* object, int64_t size);
    // Appends a text (null: nothing; null handle: assign).
    static void append(PString*& handle, const char* text);
    // Gives the handle the first n bytes of a text (fewer when it ends before); a null text or n = 0
    // releases the handle.
    static void assignN(PString*& handle, const char* text, size_t n);
    // A new object holding the texts joined (a null text counts as empty).
    static PString* concat2(const char* first, const char* second);
    static PString* concat3(const char* first, const char* second, const char* third);
    // `first` followed by `second`: `first` itself shared (its count raised) when `second` is null or
    // empty, a copy of `second` when `first` is null, else a new object.
    static PString* concat(PString* first, const char* second);
    // The text of a handle, or null for a null handle.
    static const char* text(const PString* handle);
    // Drops one holder; the last one frees text and object. The handle becomes null.
    static void release(PString*& handle);
    // Copies a handle into a slot: the slot's old handle is released, the new one counted.
    static void copyHandle(PString*& slot, PString* source);
    // Counts one more holder of a handle (null: nothing) and returns it.
    static PString* addRef(PString* handle);
};

static_assert(std::is_standard_layout_v<PString>, "PString is read by an outside library");

// Arrays of raw handles count the holders themselves.
template <>
struct ArrayElementTraits<PString*> {
    static void copy(PString*& target, PString* const& source) { PString::copyHandle(target, source); }
    static void move(PString*& target, PString*& source) {
        PString::release(target);
        target = source;
        source = nullptr;
    }
    static void destroy(PString*& slot) { PString::release(slot); }
};

// A growable array of handles; new slots are null, every slot up to the capacity is released at the end.
class PStringArray : public GrowableArray<PString*> {
public:
    using GrowableArray::GrowableArray;
};

// A growable array of signed 32-bit integers (positions and lengths of the split functions).
class PIntArray : public GrowableArray<int32_t> {
public:
    using GrowableArray::GrowableArray;
};

// Two handles held together: head and tail of a split, name and value of a pair, search and
// replacement. Owns one count of each; both null when empty.
struct PStringPair {
    PString* first = nullptr;
    PString* second = nullptr;

    PStringPair() = default;
    PStringPair(const PStringPair& other);
    PStringPair(PStringPair&& other) noexcept;
    PStringPair& operator=(const PStringPair& other);
    PStringPair& operator=(PStringPair&& other) noexcept;
    ~PStringPair();

    // Releases both handles.
    void clear();
};

class PStringPairArray : public GrowableArray<PStringPair> {
public:
    using GrowableArray::GrowableArray;
};
