// The report-once filter of a progress callback: an operation that must say something at most once per
// operation (one warning per file, say) asks reportOnce with a 16-byte key of its own making. A callback
// adds the default filter on its first reset; it is found by kProgressCallbackOnceID.
//
//   auto* once = static_cast<KUtils::ProgressCallbackOnce*>(callback.getInterface(KUtils::kProgressCallbackOnceID));
//   if (once && once->reportOnce(kSkippedFileWarning, fileIndex))
//       callback.logMessage20000("Skipped %s", name);
#pragma once

#include <cstdint>
#include <unordered_set>

#include "core/CriticalSection.h"
#include "core/Plugin.h"

namespace KUtils {

inline constexpr uint64_t kProgressCallbackOnceID = 0x2020113014;
inline constexpr const char* kProgressCallbackOnceName = "EXT_PROGRESS_CALLBACK_ONCE";

// The filter's interface. A key is the pair (a, b).
class ProgressCallbackOnce : public PluginInterface {
public:
    uint64_t getInterfaceID() override;
    const char* getInterfaceName() override;

    // Forgets every key.
    virtual void clear() = 0;
    // Forgets one key; true when it was known.
    virtual bool forget(uint64_t a, uint64_t b) = 0;
    // True when the key has not been reported.
    virtual bool isNew(uint64_t a, uint64_t b) = 0;
    // True exactly once per key: the key is then remembered.
    virtual bool reportOnce(uint64_t a, uint64_t b) = 0;
};

// The filter a callback owns. Every operation holds the filter's lock, so that two threads reporting the
// same key see exactly one true. Released, it destroys itself.
class DefaultProgressCallbackOnce : public ProgressCallbackOnce {
public:
    explicit DefaultProgressCallbackOnce(PluginBase* owner);
    ~DefaultProgressCallbackOnce() override;

    PluginBase* getPlugin() override;
    void release() override;
    void clear() override;
    bool forget(uint64_t a, uint64_t b) override;
    bool isNew(uint64_t a, uint64_t b) override;
    bool reportOnce(uint64_t a, uint64_t b) override;

private:
    struct Key {
        uint64_t a;
        uint64_t b;
        bool operator==(const Key&) const = default;
    };
    // lookup3 over the key's 16 bytes.
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using KeySet = std::unordered_set<Key, KeyHash>;

    static KeySet makeKeySet();

    PluginBase* owner_;
    CriticalSection lock_;
    KeySet reported_;
};

} // namespace KUtils
