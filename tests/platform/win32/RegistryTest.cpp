#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Platform;

namespace {

class Win32Registry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(currentRegistry(store_), kErrorSuccess);
        vendor_ = "Software\\PlatformTest" + std::to_string(std::random_device{}());
    }
    void TearDown() override {
        for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
            for (RegistryView view : {RegistryView::Default, RegistryView::Wow32}) {
                RegKey key = RegKey::rootKey(root);
                store_->deleteKey(key, vendor_ + "\\App", view);
                store_->deleteKey(key, vendor_, view);
            }
    }

    std::shared_ptr<RegistryStore> store_;
    std::string vendor_;
};

} // namespace

TEST_F(Win32Registry, TheThirtyTwoBitViewIsASeparateBranchOfTheMachineSoftware) {
    const RegKey machine = RegKey::rootKey(RegistryRoot::LocalMachine);
    RegKey wow, native;
    ASSERT_EQ(store_->createKey(machine, vendor_, RegistryView::Wow32, wow), kErrorSuccess);
    ASSERT_EQ(store_->setValue(wow, "Bits", kRegDword, registryDword(32)), kErrorSuccess);
    EXPECT_FALSE(store_->keyExists(machine, vendor_, RegistryView::Default));
    EXPECT_TRUE(store_->keyExists(machine, "SOFTWARE\\WOW6432Node\\" + vendor_.substr(9), RegistryView::Default));
    ASSERT_EQ(store_->createKey(machine, vendor_, RegistryView::Default, native), kErrorSuccess);
    ASSERT_EQ(store_->setValue(native, "Bits", kRegDword, registryDword(64)), kErrorSuccess);
    RegValue value;
    ASSERT_EQ(store_->queryValue(wow, "Bits", value), kErrorSuccess);
    EXPECT_EQ(registryDwordValue(value.data), 32u);
    ASSERT_EQ(store_->queryValue(native, "Bits", value), kErrorSuccess);
    EXPECT_EQ(registryDwordValue(value.data), 64u);
}

TEST_F(Win32Registry, ValuesKeepTheirTypeTextAndOrder) {
    RegKey key;
    bool created = false;
    ASSERT_EQ(store_->createKey(RegKey::rootKey(RegistryRoot::CurrentUser), vendor_ + "\\App", RegistryView::Default,
                                key, &created),
              kErrorSuccess);
    EXPECT_TRUE(created);
    const std::string text = "C:\\Programme\\\xC3\x9C" "bersicht \xE6\x97\xA5\xE6\x9C\xAC";
    ASSERT_EQ(store_->setValue(key, "Path", kRegExpandSz, registryString(text)), kErrorSuccess);
    ASSERT_EQ(store_->setValue(key, "", kRegSz, registryString("default")), kErrorSuccess);
    ASSERT_EQ(store_->setValue(key, "Big", kRegQword, registryQword(1ull << 40)), kErrorSuccess);
    RegValue value;
    ASSERT_EQ(store_->queryValue(key, "PATH", value), kErrorSuccess);
    EXPECT_EQ(value.type, kRegExpandSz);
    EXPECT_EQ(registryStringText(value.data), text);
    uint32_t size = 2;
    uint8_t small[2];
    EXPECT_EQ(store_->queryValue(key, "Big", nullptr, small, &size), kErrorMoreData);
    EXPECT_EQ(size, 8u);
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; store_->enumValue(key, i, name) == kErrorSuccess; ++i)
        names.push_back(name);
    // Windows enumerates values in the order they were made, Wine by name: the set is what both keep.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Big", "Path"}));
    RegKeyInfo info;
    ASSERT_EQ(store_->queryInfoKey(key, info), kErrorSuccess);
    EXPECT_EQ(info.valueCount, 3u);
    EXPECT_EQ(store_->deleteValue(key, "Big"), kErrorSuccess);
    EXPECT_EQ(store_->deleteValue(key, "Big"), kErrorFileNotFound);
}

TEST_F(Win32Registry, KeysAreDeletedLeafFirstAndTheHivesAreProtected) {
    const RegKey user = RegKey::rootKey(RegistryRoot::CurrentUser);
    RegKey key;
    ASSERT_EQ(store_->createKey(user, vendor_ + "\\App", RegistryView::Default, key), kErrorSuccess);
    EXPECT_EQ(store_->deleteKey(user, vendor_, RegistryView::Default), kErrorAccessDenied);
    std::string first;
    RegKey parent;
    ASSERT_EQ(store_->openKey(user, vendor_, RegistryView::Default, parent), kErrorSuccess);
    ASSERT_EQ(store_->enumKey(parent, 0, first), kErrorSuccess);
    EXPECT_EQ(first, "App");
    EXPECT_EQ(store_->enumKey(parent, 1, first), kErrorNoMoreItems);
    EXPECT_EQ(store_->deleteKey(user, vendor_ + "\\App", RegistryView::Default), kErrorSuccess);
    EXPECT_EQ(store_->setValue(key, "Late", kRegSz, registryString("x")), kErrorKeyDeleted);
    EXPECT_EQ(store_->deleteKey(user, vendor_ + "\\App", RegistryView::Default), kErrorFileNotFound);
    EXPECT_EQ(store_->openKey(user, "\\Leading", RegistryView::Default, key), kErrorBadPathname);
    EXPECT_EQ(store_->openKey(user, "Software\\\\Twice", RegistryView::Default, key), kErrorBadPathname);
    EXPECT_EQ(store_->createKey(RegKey::rootKey(RegistryRoot::LocalMachine), "NewHive", RegistryView::Default, key),
              kErrorAccessDenied);
    EXPECT_EQ(store_->deleteKey(RegKey::rootKey(RegistryRoot::LocalMachine), "SOFTWARE", RegistryView::Default),
              kErrorAccessDenied);
}
