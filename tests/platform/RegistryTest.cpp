/*
 * Exercises a registry store kept in a database file: creating, opening, listing and deleting
 * keys, and reading and writing their values. Each test opens a new store in its own temporary
 * folder, which is seeded with the keys a Windows machine is expected to have. Keys are handled as
 * RegKey values that carry a root and a path, and operations take such a key as their base, so a
 * key opened once leads to further calls. The last tests reopen the file, open it for another
 * user, and make calls fail partway through a fault hook.
 */
#include "platform/Registry.h"

#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"
#include "tests/platform/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
using namespace RegistryTesting;

namespace {

class Registry : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        ASSERT_EQ(kErrorSuccess, RegistryStore::open(databasePath(), kUser, store_));
    }

    std::string databasePath() const { return folder_.path() + "/machine.db"; }

    // Creates or opens a key and returns it. A failure is recorded but does not stop the test,
    // since a function that returns a value cannot use ASSERT.
    RegKey create(const RegKey& base, std::string_view path, RegistryView view = RegistryView::Default) {
        RegKey key;
        EXPECT_EQ(kErrorSuccess, store_->createKey(base, path, view, key)) << path;
        return key;
    }

    // The folder is declared before the store, so the store is destroyed first and has let go of
    // its database when the folder object goes.
    TemporaryFolder folder_;
    std::unique_ptr<RegistryStore> store_;
};

TEST_F(Registry, CreatingANestedKeyCreatesItsParents) {
    RegKey key;
    bool created = false;
    ASSERT_EQ(kErrorSuccess, store_->createKey(kCurrentUser, "Software\\Vendor\\Product\\Settings",
                                               RegistryView::Default, key, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(RegistryRoot::CurrentUser, key.root);
    EXPECT_EQ("Software\\Vendor\\Product\\Settings", key.path);
    EXPECT_TRUE(store_->keyExists(kCurrentUser, "Software\\Vendor\\Product", RegistryView::Default));
    // The current user's root is the key named after the user's SID below the users root, so the
    // new key can be reached both ways.
    EXPECT_TRUE(store_->keyExists(kUsers, kUser.sid + "\\Software\\Vendor", RegistryView::Default));

    // Creating a key that exists opens it and succeeds; only the created flag tells the
    // difference.
    ASSERT_EQ(kErrorSuccess, store_->createKey(kCurrentUser, "Software\\Vendor\\Product\\Settings",
                                               RegistryView::Default, key, &created));
    EXPECT_FALSE(created);

    RegKey product;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kCurrentUser, "Software\\Vendor", RegistryView::Default, product));
    // The same variable is the base and the result, so openKey must be done with the base before
    // it writes the answer.
    ASSERT_EQ(kErrorSuccess, store_->openKey(product, "Product", RegistryView::Default, product));
    EXPECT_EQ("Software\\Vendor\\Product", product.path);
    EXPECT_EQ(kErrorFileNotFound, store_->openKey(product, "Missing", RegistryView::Default, key));
}

TEST_F(Registry, EveryValueTypeRoundTrips) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    // The empty name is the key's default value. A type number without a meaning of its own must
    // be kept as it is, and so must data with no bytes.
    const Case cases[] = {
        {"", kRegSz, registryString("default value")},
        {"Text", kRegSz, registryString("Grüße, Ωmega \xF0\x9F\x98\x80")},
        {"Expandable", kRegExpandSz, registryString("%SystemRoot%\\system32")},
        {"Binary", kRegBinary, {0x00, 0xFF, 0x0A, 0x00}},
        {"Number", kRegDword, registryDword(0xFFFFFFFFu)},
        {"Big", kRegQword, registryQword(0x0123456789ABCDEFull)},
        {"List", kRegMultiSz, registryMultiString({"one", "two"})},
        {"Nothing", kRegNone, {}},
        {"OddType", 0x12345, {1, 2, 3}},
    };
    RegKey key = create(kCurrentUser, "Software\\Types");
    for (const Case& c : cases)
        ASSERT_EQ(kErrorSuccess, store_->setValue(key, c.name, c.type, c.data)) << c.name;

    // Values are listed in the order they were first set, so index i in the store belongs to case
    // i of the table.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        RegValue value;
        ASSERT_EQ(kErrorSuccess, store_->queryValue(key, c.name, value)) << c.name;
        EXPECT_EQ(c.type, value.type) << c.name;
        EXPECT_EQ(c.data, value.data) << c.name;
        std::string name;
        RegValue listed;
        ASSERT_EQ(kErrorSuccess, store_->enumValue(key, static_cast<uint32_t>(i), name, &listed));
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.data, listed.data) << c.name;
    }
    RegValue value;
    ASSERT_EQ(kErrorSuccess, store_->queryValue(key, "Text", value));
    EXPECT_EQ("Grüße, Ωmega \xF0\x9F\x98\x80", registryStringText(value.data));
    ASSERT_EQ(kErrorSuccess, store_->queryValue(key, "Number", value));
    EXPECT_EQ(0xFFFFFFFFu, registryDwordValue(value.data));

    RegKeyInfo info;
    ASSERT_EQ(kErrorSuccess, store_->queryInfoKey(key, info));
    EXPECT_EQ(std::size(cases), info.valueCount);
    EXPECT_EQ(0u, info.subKeyCount);
}

TEST_F(Registry, NamesMatchWithoutCaseAndKeepTheirCase) {
    RegKey key = create(kLocalMachine, "SOFTWARE\\MixedCase\\Éléphant\\Ωμέγα\\Привет");
    RegKey found;
    // Each letter has its case turned round, which includes the accented Latin, Greek and Cyrillic
    // ones.
    ASSERT_EQ(kErrorSuccess, store_->openKey(kLocalMachine, "software\\MIXEDCASE\\éLÉPHANT\\ωΜέΓΑ\\пРИВЕТ",
                                             RegistryView::Default, found));
    RegKey software;
    ASSERT_EQ(kErrorSuccess, store_->openKey(kLocalMachine, "Software", RegistryView::Default, software));
    std::vector<std::string> names = subkeysOf(*store_, software);
    EXPECT_NE(std::find(names.begin(), names.end(), "MixedCase"), names.end());

    // Letters whose ordinal upper case differs from the linguistic one stay apart.
    for (const char* different :
         {"SOFTWARE\\MixedCase\\ELEPHANT", "SOFTWARE\\MıxedCase", "SOFTWARE\\MIXEDCASS"})
        EXPECT_FALSE(store_->keyExists(kLocalMachine, different, RegistryView::Default)) << different;

    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "DisplayName", kRegSz, registryString("first")));
    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "Second", kRegSz, registryString("second")));
    // Setting a value under another spelling replaces the type and the data but keeps the first
    // spelling. The value is still at index 0 as DisplayName, now with a dword in it.
    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "DISPLAYNAME", kRegDword, registryDword(7)));
    RegValue value;
    ASSERT_EQ(kErrorSuccess, store_->queryValue(key, "displayname", value));
    EXPECT_EQ(kRegDword, value.type);
    std::string name;
    ASSERT_EQ(kErrorSuccess, store_->enumValue(key, 0, name));
    EXPECT_EQ("DisplayName", name);
    ASSERT_EQ(kErrorSuccess, store_->deleteValue(key, "SECOND"));
    // The value is already gone under its other spelling, so both spellings now give "not found".
    EXPECT_EQ(kErrorFileNotFound, store_->deleteValue(key, "Second"));
    EXPECT_EQ(kErrorFileNotFound, store_->queryValue(key, "second", value));
}

TEST_F(Registry, SubkeysListInCaseInsensitiveOrderAndValuesInCreationOrder) {
    RegKey key = create(kCurrentUser, "Software\\Order");
    for (const char* name : {"beta", "Alpha", "_under", "GAMMA", "Zeta", "élan"})
        create(key, name);
    // Names are ordered by their upper case. The underscore (0x5F) comes after Z (0x5A), so _under
    // follows Zeta; ordered by lower case it would come first. The É of élan lies beyond both.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "GAMMA", "Zeta", "_under", "élan"}),
              subkeysOf(*store_, key));
    std::string name;
    // Six keys have the indexes 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(kErrorNoMoreItems, store_->enumKey(key, 6, name));

    for (const char* value : {"z", "a", "m"})
        ASSERT_EQ(kErrorSuccess, store_->setValue(key, value, kRegDword, registryDword(1)));
    std::vector<std::string> values;
    // The loop stops at any error; the check of index 3 below makes sure that the reason was the
    // end of the list.
    for (uint32_t index = 0; store_->enumValue(key, index, name) == kErrorSuccess; ++index)
        values.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"z", "a", "m"}), values);
    EXPECT_EQ(kErrorNoMoreItems, store_->enumValue(key, 3, name));
    RegKeyInfo info;
    ASSERT_EQ(kErrorSuccess, store_->queryInfoKey(key, info));
    EXPECT_EQ(6u, info.subKeyCount);
    EXPECT_EQ(3u, info.valueCount);
}

TEST_F(Registry, TheWow32ViewRedirectsSoftwareOfTheLocalMachine) {
    // The returned path names the place where the key really is, below WOW6432Node, and not the
    // path that was asked for.
    RegKey vendor = create(kLocalMachine, "SOFTWARE\\Vendor", RegistryView::Wow32);
    EXPECT_EQ("SOFTWARE\\WOW6432Node\\Vendor", vendor.path);
    EXPECT_TRUE(store_->keyExists(kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor", RegistryView::Default));
    EXPECT_FALSE(store_->keyExists(kLocalMachine, "SOFTWARE\\Vendor", RegistryView::Default));

    // A key opened in the 32-bit view stays there; naming WOW6432Node in that view does not redirect twice.
    RegKey product = create(vendor, "Product");
    // This key was created in the default view. It is still a 32-bit key because its base already
    // carries the redirected path.
    EXPECT_EQ("SOFTWARE\\WOW6432Node\\Vendor\\Product", product.path);
    EXPECT_TRUE(
        store_->keyExists(kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor\\Product", RegistryView::Wow32));

    RegKey software32;
    ASSERT_EQ(kErrorSuccess, store_->openKey(kLocalMachine, "SOFTWARE", RegistryView::Wow32, software32));
    std::vector<std::string> names = subkeysOf(*store_, software32);
    EXPECT_NE(std::find(names.begin(), names.end(), "Vendor"), names.end());

    // These paths are shared by both views: the classes, the machine's keys outside SOFTWARE and
    // the user's own Software key. What is created in the 32-bit view must be found under the same
    // path in the default view.
    struct Shared {
        RegKey root;
        const char* path;
    };
    for (const Shared& shared :
         {Shared{kLocalMachine, "SOFTWARE\\Classes\\.shared"}, Shared{kLocalMachine, "SYSTEM\\Shared"},
          Shared{kCurrentUser, "Software\\Shared"}}) {
        create(shared.root, shared.path, RegistryView::Wow32);
        EXPECT_TRUE(store_->keyExists(shared.root, shared.path, RegistryView::Default)) << shared.path;
    }
    const char* uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    create(kLocalMachine, std::string(uninstall) + "\\Native");
    RegKey uninstall32;
    ASSERT_EQ(kErrorSuccess, store_->openKey(kLocalMachine, uninstall, RegistryView::Wow32, uninstall32));
    // The list is empty because Native went into the 64-bit key. The 32-bit key is a separate one,
    // which a new store already has.
    EXPECT_TRUE(subkeysOf(*store_, uninstall32).empty());
}

TEST_F(Registry, DeletingAKeyWithSubkeysFails) {
    RegKey parent = create(kCurrentUser, "Software\\Parent");
    create(parent, "Child");
    ASSERT_EQ(kErrorSuccess, store_->setValue(parent, "kept", kRegDword, registryDword(1)));
    // The refusal must come before anything is removed: the child and the parent's value are both
    // checked afterwards.
    EXPECT_EQ(kErrorAccessDenied,
              store_->deleteKey(kCurrentUser, "Software\\Parent", RegistryView::Default));
    EXPECT_TRUE(store_->keyExists(kCurrentUser, "Software\\Parent\\Child", RegistryView::Default));
    RegValue value;
    EXPECT_EQ(kErrorSuccess, store_->queryValue(parent, "kept", value));

    EXPECT_EQ(kErrorSuccess, store_->deleteKey(parent, "CHILD", RegistryView::Default));
    // An empty path means the base key itself. The parent can go now, as its only subkey was
    // deleted just before.
    EXPECT_EQ(kErrorSuccess, store_->deleteKey(parent, "", RegistryView::Default));
    EXPECT_EQ(kErrorFileNotFound,
              store_->deleteKey(kCurrentUser, "Software\\Parent", RegistryView::Default));
    // A key made again under the same name starts without the old values.
    RegKey again = create(kCurrentUser, "Software\\Parent");
    EXPECT_EQ(kErrorFileNotFound, store_->queryValue(again, "kept", value));
}

TEST_F(Registry, TheRootsAndTheKeysDirectlyBelowTheHivesAreFixed) {
    RegKey key;
    // Nothing can be added directly below the machine and users roots, where the hives lie. One
    // level deeper, as with SYSTEM\Empty, keys come and go normally.
    EXPECT_EQ(kErrorAccessDenied,
              store_->createKey(kLocalMachine, "NEWHIVE\\Key", RegistryView::Default, key));
    EXPECT_EQ(kErrorAccessDenied, store_->createKey(kUsers, "S-1-5-21-9", RegistryView::Default, key));
    create(kLocalMachine, "SYSTEM\\Empty");
    ASSERT_EQ(kErrorSuccess, store_->deleteKey(kLocalMachine, "SYSTEM\\Empty", RegistryView::Default));
    // Creating with an empty path just opens the root. The SID key below is also only opened, as
    // it exists already; if it did not, creating it would be refused.
    RegKey classes = create(kClassesRoot, "");
    EXPECT_EQ(kErrorAccessDenied, store_->deleteKey(classes, "", RegistryView::Default));
    RegKey users = create(kUsers, kUser.sid);
    for (const RegKey& fixed : {kCurrentUser, kClassesRoot, kLocalMachine, users})
        EXPECT_EQ(kErrorAccessDenied, store_->deleteKey(fixed, "", RegistryView::Default)) << fixed.path;
}

TEST_F(Registry, ClassesRootIsTheClassesKeyOfTheLocalMachine) {
    // The key is made through the classes root and read back below SOFTWARE\Classes in another
    // case, so both must lead to the same stored key.
    RegKey extension = create(kClassesRoot, ".tarvo");
    ASSERT_EQ(kErrorSuccess, store_->setValue(extension, "", kRegSz, registryString("Tarvo.Document")));
    RegKey same;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kLocalMachine, "SOFTWARE\\Classes\\.TARVO", RegistryView::Default, same));
    EXPECT_EQ("Tarvo.Document", textOf(*store_, same, ""));
}

TEST_F(Registry, QueryValueFollowsTheBufferSizeRules) {
    RegKey key = create(kCurrentUser, "Software\\Sizes");
    // Three letters and the NUL, at two bytes each, make the 8 bytes.
    std::vector<uint8_t> text = registryString("abc"); // 8 bytes
    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "Text", kRegSz, text));

    uint32_t type = 0;
    uint32_t size = 0;
    // Without a buffer the call only reports the type and the size needed, and the size of 0
    // passed in is no error.
    EXPECT_EQ(kErrorSuccess, store_->queryValue(key, "Text", &type, nullptr, &size));
    EXPECT_EQ(kRegSz, type);
    EXPECT_EQ(8u, size);

    std::vector<uint8_t> buffer(8, 0xEE);
    // One byte too few: the call reports the 8 bytes needed and writes nothing into the buffer,
    // which keeps its 0xEE filling.
    size = 7;
    EXPECT_EQ(kErrorMoreData, store_->queryValue(key, "Text", &type, buffer.data(), &size));
    EXPECT_EQ(8u, size);
    EXPECT_EQ(std::vector<uint8_t>(8, 0xEE), buffer);

    size = 8;
    EXPECT_EQ(kErrorSuccess, store_->queryValue(key, "Text", nullptr, buffer.data(), &size));
    EXPECT_EQ(text, buffer);
    // A buffer without a size is refused, because the call could not know how much it may write.
    // With neither of them, the call only answers whether the value exists.
    EXPECT_EQ(kErrorInvalidParameter, store_->queryValue(key, "Text", &type, buffer.data(), nullptr));
    EXPECT_EQ(kErrorSuccess, store_->queryValue(key, "Text", nullptr, nullptr, nullptr));
    EXPECT_EQ(kErrorFileNotFound, store_->queryValue(key, "Missing", &type, nullptr, &size));
}

TEST_F(Registry, AKeyThatWasDeletedRefusesEveryOperation) {
    RegKey key = create(kCurrentUser, "Software\\Gone");
    ASSERT_EQ(kErrorSuccess, store_->deleteKey(key, "", RegistryView::Default));
    RegKey sub;
    RegValue value;
    RegKeyInfo info;
    std::string name;
    // The key variable still holds its root and path after the deletion. Calls that use it as
    // their base say that the key was deleted, which differs from the "file not found" for a path
    // that does not exist below a living key.
    EXPECT_EQ(kErrorKeyDeleted, store_->setValue(key, "x", kRegDword, registryDword(1)));
    EXPECT_EQ(kErrorKeyDeleted, store_->queryValue(key, "x", value));
    EXPECT_EQ(kErrorKeyDeleted, store_->deleteValue(key, "x"));
    EXPECT_EQ(kErrorKeyDeleted, store_->enumKey(key, 0, name));
    EXPECT_EQ(kErrorKeyDeleted, store_->enumValue(key, 0, name));
    EXPECT_EQ(kErrorKeyDeleted, store_->queryInfoKey(key, info));
    EXPECT_EQ(kErrorKeyDeleted, store_->openKey(key, "Sub", RegistryView::Default, sub));
    // Creating a subkey must not bring the deleted parent back; the last check confirms that it
    // stays away.
    EXPECT_EQ(kErrorKeyDeleted, store_->createKey(key, "Sub", RegistryView::Default, sub));
    EXPECT_FALSE(store_->keyExists(kCurrentUser, "Software\\Gone", RegistryView::Default));
}

TEST_F(Registry, KeyPathsWithEmptyComponentsAreRefused) {
    struct Case {
        const char* path;
        uint32_t expected;
    };
    // One backslash at the end is ignored, but a second one leaves an empty name between them and
    // is refused, as is one at the start. The empty path stands for the base key.
    for (const Case& c :
         {Case{"Software\\", kErrorSuccess}, Case{"\\Software", kErrorBadPathname},
          Case{"Software\\\\Sub", kErrorBadPathname}, Case{"Software\\Sub\\\\", kErrorBadPathname},
          Case{"", kErrorSuccess}, Case{"Software\\With/Slashes", kErrorSuccess}}) {
        RegKey key;
        EXPECT_EQ(c.expected, store_->createKey(kCurrentUser, c.path, RegistryView::Default, key)) << c.path;
    }
    // A slash is part of a name, not a separator.
    RegKey software;
    ASSERT_EQ(kErrorSuccess, store_->openKey(kCurrentUser, "Software", RegistryView::Default, software));
    std::vector<std::string> names = subkeysOf(*store_, software);
    EXPECT_NE(std::find(names.begin(), names.end(), "With/Slashes"), names.end());
}

TEST_F(Registry, ANewStoreHoldsWhatAWindowsMachineHas) {
    RegKey environment;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kLocalMachine,
                              "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                              RegistryView::Default, environment));
    RegValue path;
    ASSERT_EQ(kErrorSuccess, store_->queryValue(environment, "PATH", path));
    EXPECT_EQ(kRegExpandSz, path.type);
    // A position of 0 means that the text starts with these folders; whatever follows them is left
    // open.
    EXPECT_EQ(0u, registryStringText(path.data).find("C:\\Windows\\system32;C:\\Windows;"));
    EXPECT_EQ("C:\\Windows\\TEMP", textOf(*store_, environment, "TEMP"));

    RegKey userEnvironment;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kCurrentUser, "Environment", RegistryView::Default, userEnvironment));
    // The path is derived from the profile folder the store was opened with; another user gets
    // another one.
    EXPECT_EQ("C:\\Users\\tester\\AppData\\Local\\Temp", textOf(*store_, userEnvironment, "TEMP"));
    EXPECT_EQ("C:\\Users\\tester\\AppData\\Local\\Temp", textOf(*store_, userEnvironment, "TMP"));

    RegKey internet;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kCurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                              RegistryView::Default, internet));
    RegValue proxy;
    ASSERT_EQ(kErrorSuccess, store_->queryValue(internet, "ProxyEnable", proxy));
    EXPECT_EQ(kRegDword, proxy.type);
    EXPECT_EQ(0u, registryDwordValue(proxy.data));

    // The key must exist in each view separately, as this part of SOFTWARE is redirected for
    // 32-bit programs.
    for (RegistryView view : {RegistryView::Default, RegistryView::Wow32})
        EXPECT_TRUE(store_->keyExists(kLocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", view));
}

TEST_F(Registry, AReopenedStoreKeepsItsKeysAndANewUserGetsAHive) {
    RegKey key = create(kCurrentUser, "Software\\Kept");
    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "Value", kRegSz, registryString("stays")));
    RegKey userEnvironment;
    ASSERT_EQ(kErrorSuccess,
              store_->openKey(kCurrentUser, "Environment", RegistryView::Default, userEnvironment));
    ASSERT_EQ(kErrorSuccess,
              store_->setValue(userEnvironment, "TEMP", kRegSz, registryString("D:\\Changed")));
    // Closes the store, so that the next lines read what is in the file and not what the old
    // object may still hold.
    store_.reset();

    ASSERT_EQ(kErrorSuccess, RegistryStore::open(databasePath(), kUser, store_));
    // The key from before the reopening still works, because it names a root and a path and is not
    // tied to one store object.
    EXPECT_EQ("stays", textOf(*store_, key, "Value"));
    // Seeding runs once: what the user changed is not seeded again.
    EXPECT_EQ("D:\\Changed", textOf(*store_, userEnvironment, "TEMP"));

    std::unique_ptr<RegistryStore> other;
    // A second SID on the same file gets its own seeded hive, while the first user's keys stay
    // reachable through the users root.
    ASSERT_EQ(kErrorSuccess, RegistryStore::open(databasePath(), {"S-1-5-21-7", "C:\\Users\\other"}, other));
    EXPECT_FALSE(other->keyExists(kCurrentUser, "Software\\Kept", RegistryView::Default));
    // The same key variable leads to another hive here: the current user's root is resolved by the
    // store it is used with. That is why the seeded folder shows up and not D:\Changed.
    EXPECT_EQ("C:\\Users\\other\\AppData\\Local\\Temp", textOf(*other, userEnvironment, "TEMP"));
    EXPECT_TRUE(other->keyExists(kUsers, kUser.sid + "\\Software\\Kept", RegistryView::Default));
}

TEST_F(Registry, OpeningRefusesABadUserOrAFileThatIsNoDatabase) {
    std::unique_ptr<RegistryStore> store;
    // The user needs a SID and a profile folder, and the SID is used as a key name, so it must not
    // contain the path separator.
    for (const RegistryUser& user : {RegistryUser{"", "C:\\Users\\x"}, RegistryUser{"S-1\\2", "C:\\Users\\x"},
                                     RegistryUser{"S-1-5", ""}})
        EXPECT_EQ(kErrorInvalidParameter, RegistryStore::open(databasePath(), user, store)) << user.sid;
    EXPECT_EQ(nullptr, store);

    std::string garbage = folder_.path() + "/garbage.db";
    // The stream is a temporary object, so the file is written out and closed at the end of this
    // statement, before the store opens it.
    std::ofstream(garbage) << std::string(4096, 'x');
    EXPECT_EQ(kErrorBadDb, RegistryStore::open(garbage, kUser, store));
    EXPECT_EQ(nullptr, store);
    // Only success is ruled out here; which error a missing folder gives is left open.
    EXPECT_NE(kErrorSuccess,
              RegistryStore::open(folder_.path() + "/missing/folder/machine.db", kUser, store));
}

TEST_F(Registry, ACallThatFailsAtAnyStepChangesNothing) {
    RegKey base = create(kCurrentUser, "Software");
    // Creating three keys takes three steps, one for each key, so failing at step 0, 1 and 2
    // covers every point where the call can break off.
    for (unsigned failingStep = 0; failingStep < 3; ++failingStep) {
        store_->setFaultHook(
            [failingStep](unsigned step) { return step == failingStep ? kErrorDiskFull : 0; });
        RegKey key;
        // Starts as true, so that false afterwards shows the failed call has reset it.
        bool created = true;
        EXPECT_EQ(kErrorDiskFull,
                  store_->createKey(base, "One\\Two\\Three", RegistryView::Default, key, &created));
        EXPECT_FALSE(created);
        // The hook is taken out before the check, so that the check itself runs without faults.
        store_->setFaultHook({});
        // Looking for the topmost key is enough: when step 2 fails, One and Two have been written
        // already and must be undone.
        EXPECT_FALSE(store_->keyExists(base, "One", RegistryView::Default))
            << "failing at step " << failingStep;
    }

    // Deleting a key removes its values, then the key.
    RegKey key = create(base, "Victim");
    ASSERT_EQ(kErrorSuccess, store_->setValue(key, "v", kRegSz, registryString("old")));
    // At step 1 the value has already been removed when the key's own deletion fails, so reading
    // "old" afterwards proves that the removal was undone.
    for (unsigned failingStep = 0; failingStep < 2; ++failingStep) {
        store_->setFaultHook(
            [failingStep](unsigned step) { return step == failingStep ? kErrorDiskFull : 0; });
        EXPECT_EQ(kErrorDiskFull, store_->deleteKey(base, "Victim", RegistryView::Default));
        // Setting a value has just one step, and steps are counted anew for each call. A hook that
        // fails at step 1 would let this call through, and "new" would replace the text checked
        // below.
        if (failingStep == 0) {
            EXPECT_EQ(kErrorDiskFull, store_->setValue(key, "v", kRegSz, registryString("new")));
        }
        store_->setFaultHook({});
        EXPECT_EQ("old", textOf(*store_, key, "v")) << "failing at step " << failingStep;
    }
}

} // namespace
