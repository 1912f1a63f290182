// The registry that a machine keeps: opened once and shared, with the current user's hive, safe from
// several threads, never carried into a child made by fork().
#include "platform/Machine.h"

#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace {

using MachineRegistry = TemporaryMachine;

const RegKey kCurrentUser = RegKey::rootKey(RegistryRoot::CurrentUser);
const RegKey kUsers = RegKey::rootKey(RegistryRoot::Users);

std::string readText(RegistryStore& store, const RegKey& base, const std::string& path, const char* name) {
    RegKey key;
    RegValue value;
    if (store.openKey(base, path, RegistryView::Default, key) != kErrorSuccess ||
        store.queryValue(key, name, value) != kErrorSuccess)
        return "<missing>";
    return registryStringText(value.data);
}

uint32_t writeText(RegistryStore& store, const std::string& path, const char* name, const std::string& text) {
    RegKey key;
    if (uint32_t error = store.createKey(kCurrentUser, path, RegistryView::Default, key))
        return error;
    return store.setValue(key, name, kRegSz, registryString(text));
}

TEST_F(MachineRegistry, IsOpenedOnceWithTheHiveOfTheCurrentUser) {
    std::shared_ptr<RegistryStore> first;
    std::shared_ptr<RegistryStore> second;
    ASSERT_EQ(machine_->registry(first), kErrorSuccess);
    ASSERT_EQ(machine_->registry(second), kErrorSuccess);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::filesystem::exists(machine_->databasePath()));

    ASSERT_EQ(writeText(*first, "Software\\Tarvo", "Name", "value"), kErrorSuccess);
    EXPECT_EQ(readText(*first, kUsers, machine_->userSid() + "\\Software\\Tarvo", "Name"), "value");
    // The seeded TEMP of the hive lies in the machine's own profile folder.
    EXPECT_EQ(readText(*first, kCurrentUser, "Environment", "TEMP"), machine_->folder(StandardFolder::Temp));
}

TEST_F(MachineRegistry, ThreadsAskingAtOnceShareOneStore) {
    std::vector<std::shared_ptr<RegistryStore>> stores(8);
    std::vector<uint32_t> results(stores.size(), 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < stores.size(); ++i)
        threads.emplace_back([&, i] { results[i] = machine_->registry(stores[i]); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < stores.size(); ++i) {
        EXPECT_EQ(results[i], kErrorSuccess);
        EXPECT_EQ(stores[i], stores[0]);
    }
    ASSERT_TRUE(stores[0]);
}

TEST_F(MachineRegistry, AFailedOpeningIsTriedAgain) {
    // A folder where the database belongs cannot be opened as one.
    std::filesystem::create_directory(machine_->databasePath());
    std::shared_ptr<RegistryStore> store;
    EXPECT_NE(machine_->registry(store), kErrorSuccess);
    EXPECT_FALSE(store);
    std::filesystem::remove(machine_->databasePath());
    ASSERT_EQ(machine_->registry(store), kErrorSuccess);
    EXPECT_TRUE(store);
}

// The child asks the same machine object for its registry: it must get a store of its own, whose writes the
// parent sees, and the parent's store must go on working after the child has ended.
TEST_F(MachineRegistry, AForkedChildOpensAStoreOfItsOwn) {
    std::shared_ptr<RegistryStore> parentStore;
    ASSERT_EQ(machine_->registry(parentStore), kErrorSuccess);
    ASSERT_EQ(writeText(*parentStore, "Software\\Parent", "Before", "1"), kErrorSuccess);
    RegistryStore* parentAddress = parentStore.get();

    pid_t child = ::fork();
    if (child == 0) {
        int answer = 0;
        std::shared_ptr<RegistryStore> childStore;
        if (machine_->registry(childStore) != kErrorSuccess || !childStore)
            answer = 1;
        else if (childStore.get() == parentAddress)
            answer = 2;
        else if (readText(*childStore, kCurrentUser, "Software\\Parent", "Before") != "1")
            answer = 3;
        else if (writeText(*childStore, "Software\\Child", "Written", "yes") != kErrorSuccess)
            answer = 4;
        ::_exit(answer);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::shared_ptr<RegistryStore> again;
    ASSERT_EQ(machine_->registry(again), kErrorSuccess);
    EXPECT_EQ(again, parentStore);
    EXPECT_EQ(readText(*parentStore, kCurrentUser, "Software\\Child", "Written"), "yes");
    ASSERT_EQ(writeText(*parentStore, "Software\\Parent", "After", "2"), kErrorSuccess);
    EXPECT_EQ(readText(*parentStore, kCurrentUser, "Software\\Parent", "After"), "2");
}

} // namespace
