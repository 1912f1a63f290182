// The registry store used by several processes at once, and by a writer that dies in the middle of a call.
#include "platform/Registry.h"

#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"
#include "tests/platform/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Platform;
using namespace RegistryTesting;

namespace {

// A pipe that signals one byte at a time. Each process keeps only the end it uses, so that a receive returns
// false, instead of blocking, once the other side is gone.
class Pipe {
public:
    Pipe() {
        if (::pipe(ends_) != 0)
            ends_[0] = ends_[1] = -1;
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    void keepReading() { closeEnd(1); }
    void keepWriting() { closeEnd(0); }
    bool send() { return ends_[1] >= 0 && ::write(ends_[1], "x", 1) == 1; }
    bool receive() {
        char signal = 0;
        return ends_[0] >= 0 && ::read(ends_[0], &signal, 1) == 1;
    }

private:
    void closeEnd(int which) {
        if (ends_[which] >= 0)
            ::close(ends_[which]);
        ends_[which] = -1;
    }
    int ends_[2];
};

// Runs `body` in a child process and gives its process id; the child ends with the body's answer.
pid_t runInChild(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        int answer = 100;
        try {
            answer = body();
        } catch (...) {
        }
        ::_exit(answer);
    }
    return child;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Both processes open their own store after the fork: a connection must never cross a fork.
class RegistryProcesses : public testing::Test {
protected:
    // Writing to a pipe whose reader has ended must fail, not end the test program.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        previousPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { std::signal(SIGPIPE, previousPipeHandler_); }
    std::string databasePath() const { return folder_.path() + "/machine.db"; }

    TemporaryFolder folder_;
    void (*previousPipeHandler_)(int) = SIG_DFL;
};

constexpr int kWritesPerProcess = 60;

// Writes `count` keys below HKCU\Software\<name>, each with its number; 0 when every write succeeded.
int writeKeys(RegistryStore& store, const std::string& name) {
    for (int i = 0; i < kWritesPerProcess; ++i) {
        RegKey key;
        if (store.createKey(kCurrentUser, "Software\\" + name + "\\K" + std::to_string(i),
                            RegistryView::Default, key) != kErrorSuccess)
            return 1;
        if (store.setValue(key, "n", kRegDword, registryDword(static_cast<uint32_t>(i))) != kErrorSuccess)
            return 2;
    }
    return 0;
}

bool hasKeys(RegistryStore& store, const std::string& name) {
    for (int i = 0; i < kWritesPerProcess; ++i) {
        RegKey key;
        RegValue value;
        if (store.openKey(kCurrentUser, "Software\\" + name + "\\K" + std::to_string(i),
                          RegistryView::Default, key) != kErrorSuccess ||
            store.queryValue(key, "n", value) != kErrorSuccess ||
            registryDwordValue(value.data) != uint32_t(i))
            return false;
    }
    return true;
}

TEST_F(RegistryProcesses, TwoProcessesWritingAtOnceSeeEachOthersWrites) {
    Pipe start;
    Pipe childDone;
    Pipe parentDone;
    const std::string path = databasePath();
    pid_t child = runInChild([&] {
        start.keepReading();
        childDone.keepWriting();
        parentDone.keepReading();
        if (!start.receive())
            return 10;
        std::unique_ptr<RegistryStore> store;
        if (uint32_t error = RegistryStore::open(path, kUser, store))
            return static_cast<int>(100 + error % 100);
        if (int failed = writeKeys(*store, "Child"))
            return 20 + failed;
        if (!childDone.send() || !parentDone.receive())
            return 12;
        return hasKeys(*store, "Parent") ? 0 : 13;
    });
    ASSERT_GT(child, 0);
    start.keepWriting();
    childDone.keepReading();
    parentDone.keepWriting();

    // Both open the new store at the same moment, so both may try to create and seed it.
    ASSERT_TRUE(start.send());
    std::unique_ptr<RegistryStore> store;
    ASSERT_EQ(kErrorSuccess, RegistryStore::open(path, kUser, store));
    EXPECT_EQ(0, writeKeys(*store, "Parent"));
    bool childWrote = childDone.receive();
    EXPECT_TRUE(childWrote && hasKeys(*store, "Child"));
    parentDone.send();
    EXPECT_EQ(0, exitCodeOf(child));

    RegKey software;
    ASSERT_EQ(kErrorSuccess, store->openKey(kCurrentUser, "Software", RegistryView::Default, software));
    std::vector<std::string> names = subkeysOf(*store, software);
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "Microsoft"));
    EXPECT_EQ("ok", integrityOf(path));
}

TEST_F(RegistryProcesses, AWriterKilledMidTransactionLeavesTheStoreConsistent) {
    const std::string path = databasePath();
    {
        std::unique_ptr<RegistryStore> store;
        ASSERT_EQ(kErrorSuccess, RegistryStore::open(path, kUser, store));
        RegKey key;
        ASSERT_EQ(kErrorSuccess,
                  store->createKey(kCurrentUser, "Software\\Base", RegistryView::Default, key));
        ASSERT_EQ(kErrorSuccess, store->setValue(key, "v", kRegSz, registryString("before")));
    }
    Pipe stopped;
    pid_t child = runInChild([&] {
        stopped.keepWriting();
        std::unique_ptr<RegistryStore> store;
        if (RegistryStore::open(path, kUser, store) != kErrorSuccess)
            return 11;
        // Stops inside the transaction: two of the three new keys are written, the third is next.
        store->setFaultHook([&](unsigned step) -> uint32_t {
            if (step == 2) {
                stopped.send();
                for (;;)
                    ::pause();
            }
            return 0;
        });
        RegKey key;
        store->createKey(kCurrentUser, "Software\\Killed\\A\\B", RegistryView::Default, key);
        return 12;
    });
    ASSERT_GT(child, 0);
    stopped.keepReading();
    bool stoppedInside = stopped.receive();
    ::kill(child, SIGKILL);
    int exitCode = exitCodeOf(child);
    ASSERT_TRUE(stoppedInside) << "the writer ended with " << exitCode;
    EXPECT_EQ(1000 + SIGKILL, exitCode);

    std::unique_ptr<RegistryStore> store;
    ASSERT_EQ(kErrorSuccess, RegistryStore::open(path, kUser, store));
    EXPECT_FALSE(store->keyExists(kCurrentUser, "Software\\Killed", RegistryView::Default));
    RegKey base;
    ASSERT_EQ(kErrorSuccess, store->openKey(kCurrentUser, "Software\\Base", RegistryView::Default, base));
    EXPECT_EQ("before", textOf(*store, base, "v"));
    // The dead writer's lock is gone: writing goes on at once.
    RegKey key;
    EXPECT_EQ(kErrorSuccess,
              store->createKey(kCurrentUser, "Software\\Killed\\A\\B", RegistryView::Default, key));
    EXPECT_EQ("ok", integrityOf(path));
}

TEST_F(RegistryProcesses, AWriterKilledWhileWritingLeavesOnlyWholeCalls) {
    const std::string path = databasePath();
    Pipe running;
    pid_t child = runInChild([&] {
        running.keepWriting();
        std::unique_ptr<RegistryStore> store;
        if (RegistryStore::open(path, kUser, store) != kErrorSuccess)
            return 11;
        // Values large enough that a call writes many pages of the log before it commits.
        std::vector<uint8_t> data(256 * 1024);
        for (uint32_t round = 0;; ++round) {
            RegKey key;
            std::fill(data.begin(), data.end(), static_cast<uint8_t>(round));
            if (store->createKey(kCurrentUser, "Software\\Loop\\K" + std::to_string(round) + "\\A\\B",
                                 RegistryView::Default, key) != kErrorSuccess ||
                store->setValue(key, "data", kRegBinary, data) != kErrorSuccess)
                return 12;
            if (round == 3 && !running.send())
                return 13;
        }
    });
    ASSERT_GT(child, 0);
    running.keepReading();
    bool isRunning = running.receive();
    ::usleep(20 * 1000);
    ::kill(child, SIGKILL);
    int exitCode = exitCodeOf(child);
    ASSERT_TRUE(isRunning) << "the writer ended with " << exitCode;
    EXPECT_EQ(1000 + SIGKILL, exitCode);

    std::unique_ptr<RegistryStore> store;
    ASSERT_EQ(kErrorSuccess, RegistryStore::open(path, kUser, store));
    RegKey loop;
    ASSERT_EQ(kErrorSuccess, store->openKey(kCurrentUser, "Software\\Loop", RegistryView::Default, loop));
    std::vector<std::string> rounds = subkeysOf(*store, loop);
    EXPECT_GE(rounds.size(), 4u);
    for (const std::string& round : rounds) {
        // Every created key has all its levels; a value is there whole or not at all.
        RegKey key;
        ASSERT_EQ(kErrorSuccess, store->openKey(loop, round + "\\A\\B", RegistryView::Default, key)) << round;
        RegValue value;
        if (store->queryValue(key, "data", value) != kErrorSuccess)
            continue;
        auto number = static_cast<uint8_t>(std::stoul(round.substr(1)));
        EXPECT_EQ(std::vector<uint8_t>(256 * 1024, number), value.data) << round;
    }
    EXPECT_EQ("ok", integrityOf(path));
}

} // namespace
