/*
 * Checks how PluginBase keeps a list of interfaces, finds them by identifier and gives them up.
 * Lookup starts with the newest entry, while destruction releases the owned ones starting with the
 * oldest. The second argument of addInterface decides ownership: 1 lets the plug-in release the
 * interface when it is destroyed, 0 leaves it to the caller. The test interfaces write their
 * releases into a log or hand them to a counting plug-in, so the order can be compared.
 */
#include "core/Plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An interface that notes when it is released, in a log shared by the test.
class NotingInterface : public PluginInterface {
public:
    NotingInterface(PluginBase* plugin, uint64_t id, std::string name, std::vector<std::string>* releases)
        : plugin_(plugin), id_(id), name_(std::move(name)), releases_(releases) {}

    uint64_t getInterfaceID() override { return id_; }
    PluginBase* getPlugin() override { return plugin_; }
    // Only notes the call and frees nothing, so these objects can live on the stack and be
    // released by a plug-in.
    void release() override { releases_->push_back(name_); }

private:
    PluginBase* plugin_;
    uint64_t id_;
    std::string name_;
    std::vector<std::string>* releases_;
};

// An interface with the base's release, which goes back to its plug-in.
class PlainInterface : public PluginInterface {
public:
    explicit PlainInterface(PluginBase* plugin) : plugin_(plugin) {}
    uint64_t getInterfaceID() override { return 7; }
    PluginBase* getPlugin() override { return plugin_; }

private:
    PluginBase* plugin_;
};

class ReleaseCountingPlugin : public PluginBase {
public:
    // Records the pointer instead of disposing of the interface, which lets the test pass a stack
    // object.
    void releaseInterface(PluginInterface* pluginInterface) override { released.push_back(pluginInterface); }
    std::vector<PluginInterface*> released;
};

TEST(Plugin, InterfacesAreFoundByIdentifierNewestFirst) {
    std::vector<std::string> releases;
    PluginBase plugin;
    NotingInterface older(&plugin, 42, "older", &releases);
    NotingInterface newer(&plugin, 42, "newer", &releases);
    NotingInterface other(&plugin, 43, "other", &releases);
    // These locals are destroyed before the plug-in, so they are added with 0; owned entries would
    // be released after their lifetime had ended.
    ASSERT_TRUE(plugin.addInterface(&older, 0));
    ASSERT_TRUE(plugin.addInterface(&other, 0));
    ASSERT_TRUE(plugin.addInterface(&newer, 0));

    // Two entries share identifier 42, and the later one hides the earlier one.
    EXPECT_EQ(plugin.getInterface(42), &newer);
    EXPECT_EQ(plugin.getInterface(43), &other);
    EXPECT_EQ(plugin.getInterface(44), nullptr);
    EXPECT_EQ(older.getInterfaceName(), nullptr);
}

TEST(Plugin, RemovingAnInterfaceAddedTwiceRemovesOnlyTheNewerEntry) {
    std::vector<std::string> releases;
    PluginBase plugin;
    NotingInterface first(&plugin, 1, "first", &releases);
    NotingInterface twice(&plugin, 2, "twice", &releases);
    plugin.addInterface(&twice, 0);
    plugin.addInterface(&first, 0);
    plugin.addInterface(&twice, 0);

    // The list holds twice, first, twice. Each call takes out one entry, the newest match, so a
    // third call finds nothing and answers false.
    EXPECT_TRUE(plugin.removeInterface(&twice));
    EXPECT_EQ(plugin.getInterface(2), &twice);  // the older entry is still there
    EXPECT_EQ(plugin.getInterface(1), &first);
    EXPECT_TRUE(plugin.removeInterface(&twice));
    EXPECT_EQ(plugin.getInterface(2), nullptr);
    EXPECT_FALSE(plugin.removeInterface(&twice));
    EXPECT_TRUE(releases.empty());  // removing never releases
}

TEST(Plugin, DestructionReleasesOwnedInterfacesOldestFirstAndLeavesTheOthers) {
    std::vector<std::string> releases;
    auto plugin = std::make_unique<PluginBase>();
    NotingInterface oldest(plugin.get(), 1, "oldest", &releases);
    NotingInterface borrowed(plugin.get(), 2, "borrowed", &releases);
    NotingInterface newest(plugin.get(), 3, "newest", &releases);
    plugin->addInterface(&oldest, 1);
    plugin->addInterface(&borrowed, 0);
    plugin->addInterface(&newest, 1);
    plugin->addInterface(nullptr, 1);  // an owned null entry is skipped
    // A search without a match walks the whole list and so has to pass the null entry too.
    EXPECT_EQ(plugin->getInterface(99), nullptr);

    // Destroys the plug-in while the interfaces are still alive, so their log entries can be
    // compared afterwards.
    plugin.reset();
    EXPECT_EQ(releases, (std::vector<std::string>{"oldest", "newest"}));
}

TEST(Plugin, TheBaseReleaseHandsTheInterfaceBackToItsPlugin) {
    ReleaseCountingPlugin plugin;
    PlainInterface pluginInterface(&plugin);
    // The base release does not destroy anything itself; it asks getPlugin for the owner and calls
    // releaseInterface there.
    pluginInterface.release();
    ASSERT_EQ(plugin.released.size(), 1u);
    EXPECT_EQ(plugin.released[0], &pluginInterface);

    PlainInterface orphan(nullptr);
    orphan.release();  // no plug-in: nothing happens
    EXPECT_EQ(plugin.released.size(), 1u);
}

} // namespace
