// The cache of other applications' installation descriptions that default values read from
// (Installer::getAppXMLData): each description is parsed once per run and kept under the name of the
// application's uninstall registration (case-sensitive). AppXMLDataHandle is the installer's shared,
// counted handle to one cache, so that the running installer and the temporary uninstallers it creates
// read the same documents.
//
//   AppXMLDataHandle handle;
//   if (!handle.ensureCache()) ...;                     // an empty cache, use count 1
//   AppXMLDataCache& cache = *handle.cache();
//   if (!cache.findDocument("Tarvo Viewer") && cache.loadDocument(error, "Tarvo Viewer", xmlPath)) ...
//   uninstaller.appXMLData().shareFrom(handle);         // both hold it, use count 2
//
// Neither the cache nor the count is locked: their holders use them from one thread at a time.
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/StringHashMap.h"

class PXML;

class AppXMLDataCache {
public:
    static constexpr uint32_t kExpectedCount = 10;
    static constexpr float kGrowLimit = 0.8f;
    static constexpr float kShrinkLimit = 0.25f;

    AppXMLDataCache();
    AppXMLDataCache(const AppXMLDataCache&) = delete;
    AppXMLDataCache& operator=(const AppXMLDataCache&) = delete;
    // Deletes every document, then the keys and the slot block.
    ~AppXMLDataCache();

    // The document stored under the name (compared byte for byte), or null.
    PXML* findDocument(const char* appName) const;
    // Parses the file with every check into a new document stored under `appName`, replacing one stored
    // there before. On failure errorOut holds the parser's chain and the cache is unchanged. Returns
    // errorOut.
    KUtils::ErrorRecord* loadDocument(KUtils::ErrorRecord*& errorOut, const char* appName, const char* xmlPath);

    uint32_t documentCount() const { return documents_.count; }
    uint32_t capacity() const { return documents_.capacity; }

private:
    StringHashTable<PXML*> documents_;  // values owned
};

class AppXMLDataHandle {
public:
    AppXMLDataHandle() = default;
    AppXMLDataHandle(const AppXMLDataHandle&) = delete;
    AppXMLDataHandle& operator=(const AppXMLDataHandle&) = delete;
    ~AppXMLDataHandle() { release(); }

    AppXMLDataCache* cache() const { return cache_; }
    // Null when there is no cache.
    const uint32_t* useCount() const { return useCount_; }

    // Gives the handle an empty cache with use count 1 when it has none; false when memory ran out (the
    // handle then stays empty).
    bool ensureCache();
    // Makes this handle hold the cache of `source` too: unless both hold the same cache already, what
    // this handle held is released, both pointers are copied and the count goes up by one.
    void shareFrom(const AppXMLDataHandle& source);
    // Drops this holder: the last one destroys the cache and frees the count. Both pointers are null
    // afterwards.
    void release();

private:
    AppXMLDataCache* cache_ = nullptr;
    uint32_t* useCount_ = nullptr;
};
