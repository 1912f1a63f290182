/*
 * Serves registry calls from a key tree kept in SQLite. A RegKey holds a root, path and view, not
 * a row id, so each call resolves it to a hive root with components and looks it up again; a key
 * deleted meanwhile shows as kErrorKeyDeleted. Calls on keys take the store's lock, then run in
 * one transaction, which an early return rolls back. `open` seeds the store before anyone can use
 * it.
 */
#include "platform/Registry.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/RegistryDatabase.h"
#include "platform/RegistryNames.h"
#include "platform/posix/RegistrySeed.h"
#include "platform/posix/RegistryTree.h"

#include <cstring>
#include <limits>
#include <mutex>

namespace Platform {

namespace {

// A key as rows of the store: the hive root it lies in and the components below that root.
struct ResolvedKey {
    int64_t hiveRoot = 0;
    std::vector<std::string> components;
    // How many leading components name the predefined root itself (HKEY_CURRENT_USER: 1, HKEY_CLASSES_ROOT:
    // 2).
    size_t rootDepth = 0;
};

bool isWow32(RegistryView view) {
    return view == RegistryView::Wow32;
}

} // namespace

// `tree` is built on `database`, so it must stay declared after it. The two hive root ids are set
// by seedIfNew and only read afterwards; resolve depends on them.
struct RegistryStore::Impl {
    std::mutex lock;
    RegistryDatabase database;
    RegistryTree tree{database};
    RegistryUser user;
    int64_t localMachineRoot = 0;
    int64_t usersRoot = 0;

    uint32_t seedIfNew();
    uint32_t resolve(const RegKey& base, std::string_view subKey, RegistryView view, RegKey* keyOut,
                     ResolvedKey& resolved) const;
    uint32_t findKey(const ResolvedKey& resolved, int64_t& idOut) {
        return tree.findPath(resolved.hiveRoot, resolved.components, idOut);
    }
    // The error for a key below `base` that is missing: 2, or 1018 when `base` itself is gone (or the error
    // of looking).
    uint32_t missingKeyError(const RegKey& base);

    // Runs `body` with the id of `key` in one transaction; a key that is gone gives 1018.
    template <typename Body>
    uint32_t onKey(const RegKey& key, bool write, Body&& body);
};

// Looking and filling share one write transaction, so when two processes open a new store, the
// second waits and finds the first one's rows. The machine's part is seeded only when its hive
// root was just made, but a user's hive whenever the SID is missing: a second user of the same
// store gets a hive without the machine values being written again.
uint32_t RegistryStore::Impl::seedIfNew() {
    RegistryTransaction transaction(database, true);
    if (uint32_t error = transaction.beginResult())
        return error;
    if (uint32_t error = tree.createSchema())
        return error;
    bool created = false;
    if (uint32_t error = tree.hiveRoot(RegistryHive::LocalMachine, true, localMachineRoot, &created))
        return error;
    if (created)
        if (uint32_t error = seedMachine(tree, localMachineRoot))
            return error;
    if (uint32_t error = tree.hiveRoot(RegistryHive::Users, true, usersRoot))
        return error;
    int64_t userHive = 0;
    if (uint32_t error = tree.findChild(usersRoot, user.sid, userHive))
        return error;
    if (!userHive)
        if (uint32_t error = seedUser(tree, usersRoot, user))
            return error;
    return transaction.commit();
}

// Joins the path of `base` with `subKey` and puts the root's own components in front, without
// touching the database. HKEY_CURRENT_USER with `Software\App` gives the users root, {sid,
// Software, App} and depth 1; HKEY_CLASSES_ROOT with `.txt` gives the machine root, {SOFTWARE,
// Classes, .txt} and depth 2.
uint32_t RegistryStore::Impl::resolve(const RegKey& base, std::string_view subKey, RegistryView view,
                                      RegKey* keyOut, ResolvedKey& resolved) const {
    std::vector<std::string> relative;
    std::vector<std::string> below;
    if (uint32_t error = RegistryNames::splitPath(base.path, relative))
        return error;
    if (uint32_t error = RegistryNames::splitPath(subKey, below))
        return error;
    relative.insert(relative.end(), below.begin(), below.end());
    // Wow32 sticks: a key opened in that view passes it on to keys opened through it. The
    // redirection gets the joined path, as the part it looks at may start in `base` and end in
    // `subKey`.
    RegistryView effectiveView =
        isWow32(view) || isWow32(base.view) ? RegistryView::Wow32 : RegistryView::Default;
    if (base.root == RegistryRoot::LocalMachine && isWow32(effectiveView))
        RegistryNames::redirectToWow32(relative);

    std::vector<std::string> prefix;
    switch (base.root) {
    case RegistryRoot::LocalMachine:
        resolved.hiveRoot = localMachineRoot;
        break;
    case RegistryRoot::Users:
        resolved.hiveRoot = usersRoot;
        break;
    case RegistryRoot::CurrentUser:
        resolved.hiveRoot = usersRoot;
        prefix = {user.sid};
        break;
    case RegistryRoot::ClassesRoot:
        resolved.hiveRoot = localMachineRoot;
        prefix = {"SOFTWARE", "Classes"};
        break;
    default:
        return kErrorInvalidHandle;
    }
    // `keyOut` gets the path after redirection together with the view, so redirectToWow32 meets
    // that path again on later use and must leave it unchanged. The prefix stays out, as `root`
    // stands for it.
    if (keyOut)
        *keyOut = RegKey{base.root, RegistryNames::joinPath(relative), effectiveView};
    resolved.rootDepth = prefix.size();
    resolved.components = std::move(prefix);
    resolved.components.insert(resolved.components.end(), relative.begin(), relative.end());
    return kErrorSuccess;
}

// Expects the caller to hold the lock and an open transaction, so it sees the same state as the
// lookup that failed. It never answers kErrorSuccess, even when `base` exists.
uint32_t RegistryStore::Impl::missingKeyError(const RegKey& base) {
    ResolvedKey resolved;
    int64_t id = 0;
    if (uint32_t error = resolve(base, {}, base.view, nullptr, resolved))
        return error;
    if (uint32_t error = findKey(resolved, id))
        return error;
    return id ? kErrorFileNotFound : kErrorKeyDeleted;
}

// The transaction is declared after the guard and so ends before the lock is released. An error
// from `body` skips the commit and undoes its changes. `body` must not call the store's public
// methods, as the lock is not recursive.
template <typename Body>
uint32_t RegistryStore::Impl::onKey(const RegKey& key, bool write, Body&& body) {
    std::lock_guard guard(lock);
    ResolvedKey resolved;
    if (uint32_t error = resolve(key, {}, key.view, nullptr, resolved))
        return error;
    RegistryTransaction transaction(database, write);
    if (uint32_t error = transaction.beginResult())
        return error;
    int64_t id = 0;
    if (uint32_t error = findKey(resolved, id))
        return error;
    if (!id)
        return kErrorKeyDeleted;
    if (uint32_t error = body(id))
        return error;
    return transaction.commit();
}

RegistryStore::RegistryStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegistryStore::~RegistryStore() = default;

uint32_t RegistryStore::open(const std::string& databaseHostPath, const RegistryUser& user,
                             std::unique_ptr<RegistryStore>& storeOut) {
    storeOut.reset();
    // The SID is used as a single key name, where a backslash would split it, and the profile
    // folder goes into the user's TEMP and TMP.
    if (user.sid.empty() || user.sid.find('\\') != std::string::npos || user.profileFolder.empty())
        return kErrorInvalidParameter;
    auto impl = std::make_unique<Impl>();
    impl->user = user;
    if (uint32_t error = impl->database.open(databaseHostPath))
        return error;
    if (uint32_t error = impl->seedIfNew())
        return error;
    storeOut.reset(new RegistryStore(std::move(impl)));
    return kErrorSuccess;
}

uint32_t RegistryStore::openKey(const RegKey& base, std::string_view subKey, RegistryView view,
                                RegKey& keyOut) {
    std::lock_guard guard(impl_->lock);
    RegKey opened;
    ResolvedKey resolved;
    if (uint32_t error = impl_->resolve(base, subKey, view, &opened, resolved))
        return error;
    RegistryTransaction transaction(impl_->database, false);
    if (uint32_t error = transaction.beginResult())
        return error;
    int64_t id = 0;
    if (uint32_t error = impl_->findKey(resolved, id))
        return error;
    if (!id)
        return impl_->missingKeyError(base);
    if (uint32_t error = transaction.commit())
        return error;
    // Set last, so a failure leaves the caller's key as it was, and `keyOut` may be the same
    // object as `base`.
    keyOut = std::move(opened);
    return kErrorSuccess;
}

uint32_t RegistryStore::createKey(const RegKey& base, std::string_view subKey, RegistryView view,
                                  RegKey& keyOut, bool* createdOut) {
    if (createdOut)
        *createdOut = false;
    std::lock_guard guard(impl_->lock);
    RegKey opened;
    ResolvedKey resolved;
    if (uint32_t error = impl_->resolve(base, subKey, view, &opened, resolved))
        return error;
    RegistryTransaction transaction(impl_->database, true);
    if (uint32_t error = transaction.beginResult())
        return error;
    RegistryTree& tree = impl_->tree;
    int64_t id = 0;
    if (uint32_t error = impl_->findKey(resolved, id))
        return error;
    if (!id) {
        // kErrorFileNotFound means that `base` exists and only the part below it is missing, the
        // one case in which creating may go on.
        if (uint32_t error = impl_->missingKeyError(base); error != kErrorFileNotFound)
            return error;
        // The hives' top keys are fixed: nothing is created directly below HKEY_LOCAL_MACHINE or HKEY_USERS.
        int64_t top = 0;
        // `HKEY_LOCAL_MACHINE\New` is refused when no top key `New` exists, while `SOFTWARE\New`
        // passes once `SOFTWARE` is there. `components` is not empty here: `base` would then be
        // the missing hive root itself, already answered with kErrorKeyDeleted.
        if (uint32_t error = tree.findChild(resolved.hiveRoot, resolved.components.front(), top))
            return error;
        if (!top)
            return kErrorAccessDenied;
    }
    bool created = false;
    if (uint32_t error = tree.createPath(resolved.hiveRoot, resolved.components, id, created))
        return error;
    if (uint32_t error = transaction.commit())
        return error;
    keyOut = std::move(opened);
    if (createdOut)
        *createdOut = created;
    return kErrorSuccess;
}

bool RegistryStore::keyExists(const RegKey& base, std::string_view subKey, RegistryView view) {
    RegKey key;
    return openKey(base, subKey, view, key) == kErrorSuccess;
}

uint32_t RegistryStore::queryValue(const RegKey& key, std::string_view name, RegValue& valueOut) {
    return impl_->onKey(key, false, [&](int64_t id) {
        bool found = false;
        uint32_t error = impl_->tree.findValue(id, name, valueOut, found);
        return error ? error : found ? kErrorSuccess : kErrorFileNotFound;
    });
}

// With a null `data` only the type and size are given. For a 12-byte value and room for 8,
// `*sizeInOut` becomes 12, nothing is copied and the answer is kErrorMoreData. The caller can
// retry with enough room, but the value may have changed by then.
uint32_t RegistryStore::queryValue(const RegKey& key, std::string_view name, uint32_t* typeOut, uint8_t* data,
                                   uint32_t* sizeInOut) {
    if (data && !sizeInOut)
        return kErrorInvalidParameter;
    RegValue value;
    if (uint32_t error = queryValue(key, name, value))
        return error;
    if (value.data.size() > std::numeric_limits<uint32_t>::max())
        return kErrorBadDb;
    if (typeOut)
        *typeOut = value.type;
    if (!sizeInOut)
        return kErrorSuccess;
    const auto size = static_cast<uint32_t>(value.data.size());
    const uint32_t room = *sizeInOut;
    *sizeInOut = size;
    if (!data)
        return kErrorSuccess;
    if (room < size)
        return kErrorMoreData;
    if (size)
        std::memcpy(data, value.data.data(), size);
    return kErrorSuccess;
}

uint32_t RegistryStore::setValue(const RegKey& key, std::string_view name, uint32_t type,
                                 std::span<const uint8_t> data) {
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return kErrorInvalidParameter;
    return impl_->onKey(key, true, [&](int64_t id) { return impl_->tree.writeValue(id, name, type, data); });
}

uint32_t RegistryStore::deleteValue(const RegKey& key, std::string_view name) {
    return impl_->onKey(key, true, [&](int64_t id) {
        bool found = false;
        uint32_t error = impl_->tree.removeValue(id, name, found);
        return error ? error : found ? kErrorSuccess : kErrorFileNotFound;
    });
}

uint32_t RegistryStore::enumKey(const RegKey& key, uint32_t index, std::string& nameOut) {
    // Each call is its own transaction: a caller counting `index` up until kErrorNoMoreItems holds
    // no snapshot between calls, so changes made meanwhile may shift the items.
    return impl_->onKey(key, false, [&](int64_t id) {
        bool found = false;
        uint32_t error = impl_->tree.childAt(id, index, nameOut, found);
        return error ? error : found ? kErrorSuccess : kErrorNoMoreItems;
    });
}

uint32_t RegistryStore::enumValue(const RegKey& key, uint32_t index, std::string& nameOut,
                                  RegValue* valueOut) {
    return impl_->onKey(key, false, [&](int64_t id) {
        bool found = false;
        uint32_t error = impl_->tree.valueAt(id, index, nameOut, valueOut, found);
        return error ? error : found ? kErrorSuccess : kErrorNoMoreItems;
    });
}

uint32_t RegistryStore::queryInfoKey(const RegKey& key, RegKeyInfo& infoOut) {
    return impl_->onKey(key, false, [&](int64_t id) {
        // Both counts come from one read transaction, so they describe the same moment.
        if (uint32_t error = impl_->tree.countChildren(id, infoOut.subKeyCount))
            return error;
        return impl_->tree.countValues(id, infoOut.valueCount);
    });
}

uint32_t RegistryStore::deleteKey(const RegKey& base, std::string_view subKey, RegistryView view) {
    std::lock_guard guard(impl_->lock);
    ResolvedKey resolved;
    if (uint32_t error = impl_->resolve(base, subKey, view, nullptr, resolved))
        return error;
    RegistryTransaction transaction(impl_->database, true);
    if (uint32_t error = transaction.beginResult())
        return error;
    int64_t id = 0;
    if (uint32_t error = impl_->findKey(resolved, id))
        return error;
    if (!id)
        return impl_->missingKeyError(base);
    // At most one component means a hive root or top key, which includes the user's own hive
    // {sid}; HKEY_CLASSES_ROOT itself has 2 components and a depth of 2. `HKEY_CLASSES_ROOT\.txt`
    // has 3 and may go once it has no subkeys, as nothing is deleted recursively.
    bool isFixed = resolved.components.size() <= 1 || resolved.components.size() == resolved.rootDepth;
    uint32_t subKeys = 0;
    if (uint32_t error = impl_->tree.countChildren(id, subKeys))
        return error;
    if (isFixed || subKeys > 0)
        return kErrorAccessDenied;
    if (uint32_t error = impl_->tree.removeKey(id))
        return error;
    return transaction.commit();
}

void RegistryStore::setFaultHook(RegistryFaultHook hook) {
    // The lock keeps the hook from changing in the middle of another thread's transaction.
    std::lock_guard guard(impl_->lock);
    impl_->database.setFaultHook(std::move(hook));
}

} // namespace Platform
