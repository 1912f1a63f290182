/*
 * Keeps a hash set of key pairs behind one critical section and turns the set's own insert result
 * into the answer whether a report is the first. The constructor and clear both take their set
 * from makeKeySet, so a cleared filter starts with the same settings as a new one. isNew only
 * looks; reportOnce tests and records in one locked step.
 */
#include "core/ProgressCallbackOnce.h"

#include <cstring>
#include <mutex>

#include "core/Lookup3.h"

namespace KUtils {

namespace {
constexpr size_t kInitialKeys = 10;
constexpr float kMaximumLoad = 0.8f;
} // namespace

uint64_t ProgressCallbackOnce::getInterfaceID() {
    return kProgressCallbackOnceID;
}

const char* ProgressCallbackOnce::getInterfaceName() {
    return kProgressCallbackOnceName;
}

size_t DefaultProgressCallbackOnce::KeyHash::operator()(const Key& key) const {
    unsigned char bytes[16];
    std::memcpy(bytes, &key.a, 8);
    std::memcpy(bytes + 8, &key.b, 8);
    return lookup3Hash(bytes, sizeof bytes);
}

DefaultProgressCallbackOnce::KeySet DefaultProgressCallbackOnce::makeKeySet() {
    KeySet keys;
    // Set before reserve, which sizes the buckets by it: 10 keys at 0.8 need at least 13 buckets.
    keys.max_load_factor(kMaximumLoad);
    keys.reserve(kInitialKeys);
    return keys;
}

DefaultProgressCallbackOnce::DefaultProgressCallbackOnce(PluginBase* owner)
    : owner_(owner), reported_(makeKeySet()) {
    initCriticalSection(&lock_);
}

DefaultProgressCallbackOnce::~DefaultProgressCallbackOnce() {
    deleteCriticalSection(&lock_);
}

PluginBase* DefaultProgressCallbackOnce::getPlugin() {
    return owner_;
}

// The object must have been made with new, and nothing may use it after this call.
void DefaultProgressCallbackOnce::release() {
    delete this;
}

void DefaultProgressCallbackOnce::clear() {
    std::lock_guard guard(lock_);
    reported_ = makeKeySet();
}

bool DefaultProgressCallbackOnce::forget(uint64_t a, uint64_t b) {
    std::lock_guard guard(lock_);
    return reported_.erase(Key{a, b}) != 0;
}

bool DefaultProgressCallbackOnce::isNew(uint64_t a, uint64_t b) {
    std::lock_guard guard(lock_);
    return !reported_.contains(Key{a, b});
}

bool DefaultProgressCallbackOnce::reportOnce(uint64_t a, uint64_t b) {
    std::lock_guard guard(lock_);
    return reported_.insert(Key{a, b}).second;
}

} // namespace KUtils
