#include "core/PString.h"

#include <cstring>
#include <functional>
#include <utility>

#include "core/Memory.h"

PString::PString(int64_t size) noexcept
    : reallocFunction(KUtils::memRealloc), releaseFunction(KUtils::memFree), buffer(nullptr), refCount(1) {
    if (size > 0)
        buffer = static_cast<char*>(reallocFunction(nullptr, static_cast<size_t>(size)));
}

void* PString::operator new(size_t size) noexcept {
    return KUtils::memAlloc(size);
}

void PString::operator delete(void* block) noexcept {
    KUtils::memFree(block);
}

PString*& PString::fromText(PString*& out, const char* text) {
    if (!text) {
        out = nullptr;
        return out;
    }
    return fromBytes(out, text, std::strlen(text));
}

PString*& PString::fromBytes(PString*& out, const char* bytes, size_t length) {
    out = new PString(static_cast<int64_t>(length) + 1);
    if (out && out->buffer) {
        if (length > 0)
            std::memcpy(out->buffer, bytes, length);
        out->buffer[length] = '\0';
    }
    return out;
}

// True when [text] lies within the first `length` + 1 bytes of the buffer, so that a reallocation of the
// buffer would pull it away.
static bool pointsInto(const char* buffer, size_t length, const char* text) {
    if (!buffer)
        return false;
    const std::less_equal<const char*> notAfter;
    return notAfter(buffer, text) && notAfter(text, buffer + length);
}

void PString::assign(PString*& handle, const char* text) {
    if (handle && text == handle->buffer)
        return;
    if (!text) {
        release(handle);
        return;
    }
    const size_t length = std::strlen(text);
    if (handle && handle->refCount.load() == 1) {
        // Sole holder: copy into a fresh block before the old one goes, which stays correct even when
        // the text is a tail of our own.
        char* block = static_cast<char*>(handle->reallocFunction(nullptr, length + 1));
        if (block) {
            std::memcpy(block, text, length + 1);
        }
        handle->releaseFunction(handle->buffer);
        handle->buffer = block;
        return;
    }
    char* target = makeUnique(handle, static_cast<int64_t>(length), false);
    if (!target)
        return;
    std::memcpy(target, text, length);
    target[length] = '\0';
}

void PString::moveAssign(PString*& target, PString*& source) {
    if (target == source)
        return;
    release(target);
    target = source;
    source = nullptr;
}

char* PString::makeUnique(PString*& handle, int64_t length, bool keepText) {
    if (length < 0)
        length = 0;
    if (!handle) {
        handle = new PString(length + 1);
        if (handle && handle->buffer)
            handle->buffer[0] = '\0';
        return handle ? handle->buffer : nullptr;
    }
    if (handle->refCount.load() >= 2) {
        PString* fresh = new PString(length + 1);
        if (fresh && fresh->buffer) {
            fresh->buffer[0] = '\0';
            if (keepText && handle->buffer) {
                const size_t kept = strnlen(handle->buffer, static_cast<size_t>(length));
                std::memcpy(fresh->buffer, handle->buffer, kept);
                fresh->buffer[kept] = '\0';
            }
        }
        release(handle);
        handle = fresh;
        return handle ? handle->buffer : nullptr;
    }
    const bool hadText = handle->buffer != nullptr;
    char* block = reallocBuffer(handle, length + 1);
    if (block) {
        if (!hadText)
            block[0] = '\0';
        block[length] = '\0';
    }
    return block;
}

char* PString::reallocBuffer(PString* object, int64_t size) {
    if (size > 0) {
        void* block = object->reallocFunction(object->buffer, static_cast<size_t>(size));
        if (block) {
            object->buffer = static_cast<char*>(block);
            return object->buffer;
        }
    }
    object->releaseFunction(object->buffer);
    object->buffer = nullptr;
    return nullptr;
}

void PString::append(PString*& handle, const char* text) {
    if (!text)
        return;
    if (!handle) {
        assign(handle, text);
        return;
    }
    const size_t present = handle->buffer ? std::strlen(handle->buffer) : 0;
    const size_t added = std::strlen(text);
    // Appending (a part of) our own text: remember where it starts, the buffer may move.
    const bool ownText = pointsInto(handle->buffer, present, text);
    const size_t ownOffset = ownText ? static_cast<size_t>(text - handle->buffer) : 0;
    char* target = makeUnique(handle, static_cast<int64_t>(present + added), true);
    if (!target)
        return;
    const char* source = ownText ? target + ownOffset : text;
    std::memmove(target + present, source, added);
    target[present + added] = '\0';
}

void PString::assignN(PString*& handle, const char* text, size_t n) {
    if (!text || n == 0) {
        release(handle);
        return;
    }
    PString* fresh = nullptr;
    fromBytes(fresh, text, strnlen(text, n));
    moveAssign(handle, fresh);
}

PString* PString::concat2(const char* first, const char* second) {
    return concat3(first, second, nullptr);
}

PString* PString::concat(PString* first, const char* second) {
    if (!second || !*second)
        return addRef(first);
    return concat3(text(first), second, nullptr);
}

PString* PString::concat3(const char* first, const char* second, const char* third) {
    const size_t lengths[3] = {first ? std::strlen(first) : 0, second ? std::strlen(second) : 0,
                               third ? std::strlen(third) : 0};
    PString* out = new PString(static_cast<int64_t>(lengths[0] + lengths[1] + lengths[2]) + 1);
    if (!out || !out->buffer)
        return out;
    char* into = out->buffer;
    for (const auto& [text, length] : {std::pair{first, lengths[0]}, {second, lengths[1]}, {third, lengths[2]}}) {
        if (length > 0)
            std::memcpy(into, text, length);
        into += length;
    }
    *into = '\0';
    return out;
}

const char* PString::text(const PString* handle) {
    return handle ? handle->buffer : nullptr;
}

void PString::release(PString*& handle) {
    PString* object = std::exchange(handle, nullptr);
    if (!object)
        return;
    if (object->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    ReleaseFunction releaseObject = object->releaseFunction;
    releaseObject(object->buffer);
    object->buffer = nullptr;
    object->~PString();
    releaseObject(object);
}

void PString::copyHandle(PString*& slot, PString* source) {
    if (slot == source)
        return;
    addRef(source);
    release(slot);
    slot = source;
}

PString* PString::addRef(PString* handle) {
    if (handle)
        handle->refCount.fetch_add(1, std::memory_order_relaxed);
    return handle;
}

PStringPair::PStringPair(const PStringPair& other)
    : first(PString::addRef(other.first)), second(PString::addRef(other.second)) {}

PStringPair::PStringPair(PStringPair&& other) noexcept
    : first(std::exchange(other.first, nullptr)), second(std::exchange(other.second, nullptr)) {}

PStringPair& PStringPair::operator=(const PStringPair& other) {
    PString::copyHandle(first, other.first);
    PString::copyHandle(second, other.second);
    return *this;
}

PStringPair& PStringPair::operator=(PStringPair&& other) noexcept {
    if (this != &other) {
        PString::moveAssign(first, other.first);
        PString::moveAssign(second, other.second);
    }
    return *this;
}

PStringPair::~PStringPair() {
    clear();
}

void PStringPair::clear() {
    PString::release(first);
    PString::release(second);
}
