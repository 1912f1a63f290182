// Keeps every test program off the user's own machine: before any test runs, a program that was not given a
// machine (TARVO_INSTALLER_MACHINE) gets one in a fresh temporary folder, removed again at its end. A test that
// reaches the current machine without opening its own then works there, never in the user's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class HostGuard : public ::testing::Environment {
public:
    void SetUp() override {
        const char* given = std::getenv("TARVO_INSTALLER_MACHINE");
        if (given && *given)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "installer-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        folder_ = pattern;
        ::setenv("TARVO_INSTALLER_MACHINE", (folder_ + "/machine").c_str(), 1);
    }

    void TearDown() override {
        if (folder_.empty())
            return;
        std::error_code ignored;
        // remove_all deletes links as links; it never follows one (z: leads to /).
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

[[maybe_unused]] ::testing::Environment* const guard = ::testing::AddGlobalTestEnvironment(new HostGuard);

} // namespace
