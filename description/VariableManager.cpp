#include "description/VariableManager.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

#include "core/PConsole.h"

namespace {

constexpr int32_t kEmbeddedListStep = 100;

bool isEmptyText(const PString* text) {
    const char* characters = PString::text(text);
    return !characters || !*characters;
}

bool sameAlias(const PString* first, const PString* second) {
    if (first == second)
        return true;
    const char* a = PString::text(first);
    const char* b = PString::text(second);
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

VariableManager::VariableManager()
    : table_(kVariableTableExpectedCount, kVariableTableGrowLimit, kVariableTableShrinkLimit),
      embedded_(kEmbeddedListStep) {
    KUtils::initCriticalSection(&lock_);
}

VariableManager::~VariableManager() {
    PString::release(alias_);
    KUtils::deleteCriticalSection(&lock_);
}

KUtils::ErrorRecord* VariableManager::init(KUtils::ErrorRecord*& errorOut, const char* alias,
                                           PredefinedVariablesCallback* callback, PConsole* logConsole) {
    if (!alias || !*alias)
        return KUtils::makeError(errorOut, "VariableManager::init", -1,
                                 "Failed because variable manager's alias is nullptr or empty");
    std::lock_guard guard(lock_);
    PString::assign(alias_, alias);
    callback_ = callback;
    logConsole_ = logConsole;
    return errorOut;
}

KUtils::ErrorRecord* VariableManager::addEmbeddedVariableManager(KUtils::ErrorRecord*& errorOut,
                                                                 VariableManager* other) {
    static constexpr const char* kSource = "VariableManager::addEmbeddedVariableManager";
    if (!other || isEmptyText(other->alias_))
        return KUtils::makeError(errorOut, kSource, -1,
                                 "Failed adding an embedded variable manager, because it has empty alias");
    std::lock_guard guard(lock_);
    for (const VariableManager* embedded : embedded_) {
        if (sameAlias(embedded->alias_, other->alias_))
            return KUtils::makeError(errorOut, kSource, -1,
                                     "Failed adding an embedded variable manager, because a manager with the "
                                     "same alias already embedded");
    }
    if (!embedded_.setCount(embedded_.count + 1))
        return KUtils::makeError(errorOut, kSource, -1, "Failed to allocate memory for an embedded variable manager");
    embedded_[embedded_.count - 1] = other;
    return errorOut;
}

void VariableManager::setRecalculationEnabled(bool enabled) {
    std::lock_guard guard(lock_);
    recalculationSuspended_ = !enabled;
}

void VariableManager::copyVariables(VariableTable& target) const {
    std::lock_guard guard(lock_);
    target = table_;
}

VariableManager* VariableManager::findEmbedded(const char* alias, size_t length) const {
    for (VariableManager* embedded : embedded_) {
        const char* text = PString::text(embedded->alias_);
        if (text && std::strlen(text) == length && std::memcmp(text, alias, length) == 0)
            return embedded;
    }
    return nullptr;
}

VariableManager* VariableManager::embeddedManagerFor(const char* name, const char** innerName) const {
    const char* slash = std::strchr(name, '/');
    if (!slash || slash == name || !slash[1])
        return nullptr;
    VariableManager* embedded = findEmbedded(name, static_cast<size_t>(slash - name));
    if (embedded)
        *innerName = slash + 1;
    return embedded;
}

void VariableManager::warn(const char* format, ...) const {
    if (!logConsole_)
        return;
    va_list args;
    va_start(args, format);
    logConsole_->printV(format, args);
    va_end(args);
}
