#include "description/DiskSpaceEvaluator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/description/InstallerTestSupport.h"

namespace {

class DiskSpace : public InstallerPackageFixture {
protected:
    DiskSpaceEvaluator& evaluator() { return *installer.getDiskSpaceEvaluator(); }
    VariableManager& variables() { return *installer.getVariableManager(); }

    // The sample opened, its destinations tracked and its file sets read.
    void openTrackedSample() {
        ASSERT_TRUE(openSample(installer)) << errorText();
        evaluator().trackVariable("INSTALLDIR");
        evaluator().trackVariable("DATADIR");
        installer.readFileSets();
    }

    // A second drive D: of the machine, backed by a folder below its root.
    void addDriveD() {
        std::filesystem::create_directories(host("drive_d"));
        std::filesystem::create_symlink("../drive_d", host("dosdevices/d:"));
    }

    // Evaluates the named variables; the results as "directory required" items.
    std::vector<std::string> evaluate(std::initializer_list<const char*> names) {
        PStringArray list(10);
        for (const char* name : names) {
            list.setCount(list.count + 1);
            PString::fromText(list[list.count - 1], name);
        }
        DiskSpaceResultList results(100);
        KUtils::releaseError(error_);
        evaluator().evaluateDiskSpace(error_, list, results);
        std::vector<std::string> items;
        for (const DiskSpaceResult& result : results) {
            EXPECT_GT(result.free, 0);
            items.push_back(std::string(PString::text(result.directory)) + " " + std::to_string(result.required));
        }
        return items;
    }

    TestInstaller installer;
};

// Program set: 1561 + 92 + 55 + 53, with the uninstaller's set (the description and a 16-byte uninstaller)
// in [INSTALLDIR]\uninstall; plug-ins: 57; shared data: 74 + 1561.
const int64_t kProgramBytes =
    1761 + 16 + int64_t(SampleFiles::readBytes(SampleFiles::sampleFolder() / "install.xml").size());
constexpr int64_t kPluginBytes = 57;
constexpr int64_t kSharedBytes = 1635;

TEST_F(DiskSpace, UnconditionalFilesCountFromTheStart) {
    openTrackedSample();
    EXPECT_EQ(evaluator().fileEntryCount(), 23);  // every entry, the conditional sets' too
    EXPECT_EQ(evaluator().requiredBytes("INSTALLDIR"), kProgramBytes);
    EXPECT_EQ(evaluator().requiredBytes("DATADIR"), kSharedBytes);
    EXPECT_TRUE(evaluator().isVariableObserved("INSTALLDIR"));
    EXPECT_TRUE(evaluator().isVariableObserved("INSTALL_PLUGINS"));
    EXPECT_FALSE(evaluator().isVariableObserved("CUSTOMIZE"));
}

TEST_F(DiskSpace, ConditionalFilesFollowTheirVariable) {
    openTrackedSample();
    variables().setValue("INSTALL_PLUGINS", "1");
    evaluator().onVariableChanged("INSTALL_PLUGINS", "1");
    EXPECT_EQ(evaluator().requiredBytes("INSTALLDIR"), kProgramBytes + kPluginBytes);
    // The same value again changes nothing.
    evaluator().onVariableChanged("INSTALL_PLUGINS", "1");
    EXPECT_EQ(evaluator().requiredBytes("INSTALLDIR"), kProgramBytes + kPluginBytes);

    variables().setValue("INSTALL_PLUGINS", "0");
    evaluator().onVariableChanged("INSTALL_PLUGINS", "0");
    EXPECT_EQ(evaluator().requiredBytes("INSTALLDIR"), kProgramBytes);
    variables().setValue("INSTALL_PLUGINS", "1");
    evaluator().onVariableChanged("INSTALL_PLUGINS", "1");
    EXPECT_EQ(evaluator().requiredBytes("INSTALLDIR"), kProgramBytes + kPluginBytes);
}

TEST_F(DiskSpace, DestinationsOnOneDriveFormOneGroup) {
    openTrackedSample();
    evaluator().onVariableChanged("INSTALLDIR", "C:/Program Files/Tarvo/Viewer");
    evaluator().onVariableChanged("DATADIR", "C:\\ProgramData\\Tarvo\\Viewer");
    // Neither directory exists yet: both are measured on what exists above them.
    EXPECT_EQ(evaluate({"INSTALLDIR", "DATADIR"}), std::vector<std::string>{"C:\\ " + std::to_string(kProgramBytes + kSharedBytes)});
    EXPECT_EQ(evaluate({"INSTALLDIR"}), std::vector<std::string>{"C:\\Program Files\\Tarvo\\Viewer " +
                                                                 std::to_string(kProgramBytes)});
}

TEST_F(DiskSpace, DestinationsOnTwoDrivesAreReportedInTheOrderAsked) {
    addDriveD();
    openTrackedSample();
    evaluator().onVariableChanged("INSTALLDIR", "D:\\Apps\\Viewer");
    // A tracked variable without a directory of its own is taken from the variable store.
    variables().setValue("DATADIR", "C:\\ProgramData\\Viewer");
    EXPECT_EQ(evaluate({"DATADIR", "INSTALLDIR"}),
              (std::vector<std::string>{"C:\\ProgramData\\Viewer " + std::to_string(kSharedBytes),
                                        "D:\\Apps\\Viewer " + std::to_string(kProgramBytes)}));
}

TEST_F(DiskSpace, EvaluationFailuresLeaveNoResults) {
    openTrackedSample();
    struct Case {
        std::initializer_list<const char*> names;
        const char* message;
    };
    variables().setValue("DATADIR", "Nowhere");
    for (const Case& c : {Case{{"CUSTOMIZE", "INSTALLDIR"}, "The destination variable \"CUSTOMIZE\" is not from the tracked variables"},
                          Case{{"INSTALLDIR"}, "Could not get free disk space from an empty directory with variable name \"INSTALLDIR\""},
                          Case{{"DATADIR"}, "Could not get free disk space from invalid directory name \"Nowhere\""}}) {
        EXPECT_TRUE(evaluate(c.names).empty());
        EXPECT_EQ(errorText(), std::string("[DiskSpaceEvaluator::evaluateDiskSpace] -1: ") + c.message);
    }
}

TEST(DiskSpaceRegistration, OnlyDestinationsNamingATrackedVariableRegister) {
    TestInstaller installer;
    DiskSpaceEvaluator& evaluator = *installer.getDiskSpaceEvaluator();
    evaluator.trackVariable("APPDIR");
    FileSetRecord set;
    evaluator.addFileSet(set);
    struct Case {
        const char* destination;
        int32_t result;
    };
    for (const Case& c : {Case{"[APPDIR]\\bin", 0}, Case{"C:\\Fixed", -1}, Case{"[OTHER]\\x", -1}, Case{"[APPDIR", -1},
                          Case{"", -1}}) {
        FileRecord file;
        file.destination = c.destination;
        file.size = 10;
        EXPECT_EQ(evaluator.addFile(file, 0), c.result) << c.destination;
    }
    EXPECT_EQ(evaluator.requiredBytes("APPDIR"), 10);
    EXPECT_EQ(evaluator.requiredBytes("OTHER"), -1);
}

} // namespace
