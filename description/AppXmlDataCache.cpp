#include "description/AppXmlDataCache.h"

#include <new>

#include "core/Pxml.h"

namespace {

constexpr const char* kLoadDocument = "AppXMLDataCache::loadDocument";

} // namespace

AppXMLDataCache::AppXMLDataCache() : documents_(kExpectedCount, kGrowLimit, kShrinkLimit) {}

AppXMLDataCache::~AppXMLDataCache() {
    for (uint32_t i = 0; i < documents_.capacity; ++i) {
        if (documents_.isOccupied(i)) {
            delete documents_.slots[i].value;
            documents_.slots[i].value = nullptr;
        }
    }
    // The table frees its keys and its slot block itself.
}

PXML* AppXMLDataCache::findDocument(const char* appName) const {
    const uint32_t slot = documents_.find(appName);
    return slot == documents_.capacity ? nullptr : documents_.slots[slot].value;
}

KUtils::ErrorRecord* AppXMLDataCache::loadDocument(KUtils::ErrorRecord*& errorOut, const char* appName,
                                                   const char* xmlPath) {
    KUtils::releaseError(errorOut);
    if (!appName)
        return KUtils::makeError(errorOut, kLoadDocument, -1, "Missing application name");
    PXML* document = new (std::nothrow) PXML;
    if (!document)
        return KUtils::makeError(errorOut, kLoadDocument, -1, "Failed to allocate memory for the XML document");
    if (document->ParseFileStrict(errorOut, xmlPath, PXML::kAllChecks)) {
        delete document;
        return errorOut;
    }
    const uint32_t slot = documents_.find(appName);
    if (slot != documents_.capacity) {
        delete documents_.slots[slot].value;
        documents_.slots[slot].value = document;
        return errorOut;
    }
    if (!documents_.insert(appName, document).inserted) {
        delete document;
        return KUtils::makeError(errorOut, kLoadDocument, -1, "Failed to allocate memory for the XML cache entry");
    }
    return errorOut;
}

bool AppXMLDataHandle::ensureCache() {
    if (cache_)
        return true;
    auto* cache = new (std::nothrow) AppXMLDataCache;
    auto* count = new (std::nothrow) uint32_t(1);
    if (!cache || !count || !cache->capacity()) {
        delete cache;
        delete count;
        return false;
    }
    release();
    cache_ = cache;
    useCount_ = count;
    return true;
}

void AppXMLDataHandle::shareFrom(const AppXMLDataHandle& source) {
    if (cache_ == source.cache_)
        return;
    release();
    cache_ = source.cache_;
    useCount_ = source.useCount_;
    if (useCount_)
        ++*useCount_;
}

void AppXMLDataHandle::release() {
    if (useCount_ && --*useCount_ == 0) {
        delete cache_;
        delete useCount_;
    }
    cache_ = nullptr;
    useCount_ = nullptr;
}
