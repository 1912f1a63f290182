#include "actions/RegistryActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/WinRegistryOperations.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/actions/RegistryTestMachine.h"
#include "tests/support/RegistryDump.h"

namespace {

constexpr const char* kLogHost = "drive_c/App/install.log";

class RegistryActions : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        installer_.setLogSink(&log_, 2);
        writeHostFile(kLogHost, "");
    }

    void load(const std::string& registryBody) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string text =
            "<TarvoGroupInstallation><Installation><Uninstall><InstallLogFile>C:\\App\\install.log"
            "</InstallLogFile></Uninstall></Installation><PostInstall><Registry>" +
            registryBody + "</Registry></PostInstall></TarvoGroupInstallation>";
        ASSERT_EQ(installer_.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks), nullptr);
        installer_.getVariableManager()->setValue("APP", "Viewer");
    }

    // The last Registry element loaded.
    void run(InstallerUI* ui = nullptr) {
        const PXML& document = installer_.description();
        int32_t last = -1;
        for (int32_t tag = document.findNextTagByName("Registry", -1); tag >= 0;
             tag = document.findNextTagByName("Registry", tag))
            last = tag;
        installer_.runRegistryActions(ui, last);
    }

    std::vector<std::string> records() const {
        std::vector<std::string> lines;
        const std::string text = readHostFile(kLogHost);
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    // The uninstallation's order: every REGVAL record, last first, then every REGKEY record, last first.
    void undoRecords() {
        const std::vector<std::string> lines = records();
        for (const char* kind : {ActionLog::kRegistryValue, ActionLog::kRegistryKey}) {
            for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
                if (line->rfind(kind, 0) != 0)
                    continue;
                const char* fields = ActionLog::recordFieldText(line->c_str());
                EXPECT_TRUE(kind == ActionLog::kRegistryValue ? undoRegistryValue(fields, &log_)
                                                              : undoRegistryKey(fields, &log_))
                    << *line;
            }
        }
    }

    std::string dump() { return registryDump(*store_); }

    bool valueIs(Root root, const std::string& path, const std::string& name, uint32_t type,
                 const std::vector<uint8_t>& data) {
        Platform::RegKey key;
        Platform::RegValue value;
        return store_->openKey(Platform::RegKey::rootKey(root), path, View::Default, key) == 0 &&
               store_->queryValue(key, name, value) == 0 && value.type == type && value.data == data;
    }

    Wini installer_{true};
    LineSink log_;
};

void putString(Platform::RegistryStore& store, const std::string& path, const std::string& name,
               const std::string& text) {
    Platform::RegKey key;
    ASSERT_EQ(store.createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser), path,
                              Platform::RegistryView::Default, key),
              0u);
    ASSERT_EQ(store.setValue(key, name, Platform::kRegSz, Platform::registryString(text)), 0u);
}

struct RegistryCase {
    const char* name;
    std::function<void(Platform::RegistryStore&)> before; // what the machine holds before the installation
    const char* actions;
    std::vector<std::string> records;
    bool undoRestoresSnapshot; // a removal is not recorded: its undo leaves the registry as the apply did
};

class RegistryActionKinds : public RegistryActions, public ::testing::WithParamInterface<size_t> {};

const std::vector<RegistryCase>& registryCases() {
    static const std::vector<RegistryCase> cases = {
        {"StringValueInNewKeys", nullptr,
         "<AddValue Place='HKEY_LOCAL_MACHINE' Path='SOFTWARE/Vendor//[APP]' Value='Dir' Expand='1'>C:\\[APP]</AddValue>",
         {"REGKEY\t2\tHKEY_LOCAL_MACHINE\tSOFTWARE/Vendor//Viewer", "REGVAL\tHKEY_LOCAL_MACHINE\tSOFTWARE/Vendor//Viewer\tDir"},
         true},
        {"DwordAndBinaryInAnExistingKey",
         [](Platform::RegistryStore& store) { putString(store, "Software\\Vendor", "Other", "kept"); },
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\Vendor' Value='Runs' Type='REG_DWORD'>0x10</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\Vendor' Value='Blob' Type='REG_BINARY'>0aFF</AddValue>",
         {"REGVAL\tHKEY_CURRENT_USER\tSoftware\\Vendor\tRuns", "REGVAL\tHKEY_CURRENT_USER\tSoftware\\Vendor\tBlob"},
         true},
        {"DefaultValueHasTwoFields", nullptr,
         "<AddValue Place='HKEY_CLASSES_ROOT' Path='.viewer'>Viewer.Document</AddValue>",
         {"REGKEY\t1\tHKEY_CLASSES_ROOT\t.viewer", "REGVAL\tHKEY_CLASSES_ROOT\t.viewer"},
         true},
        {"KeysOfSeveralLevels", nullptr,
         "<AddKey Place='HKEY_CURRENT_USER' Path='Software\\Vendor\\App\\Plugins'/>"
         "<AddKey Place='HKEY_CURRENT_USER' Path='Software\\Vendor\\App\\Plugins'/>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\Vendor\\App\\Plugins\\One' Value='On'>1</AddValue>",
         {"REGKEY\t3\tHKEY_CURRENT_USER\tSoftware\\Vendor\\App\\Plugins", "REGKEY\t1\tHKEY_CURRENT_USER\tSoftware\\Vendor\\App\\Plugins\\One",
          "REGVAL\tHKEY_CURRENT_USER\tSoftware\\Vendor\\App\\Plugins\\One\tOn"},
         true},
        {"UnloggedAndConditionalActionsLeaveNoRecord", nullptr,
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\Skipped' Condition='0'>x</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\Vendor' Value='Kept' ActionLog='0'>x</AddValue>",
         {}, false},
        {"RemovalOfWhatExistedBefore",
         [](Platform::RegistryStore& store) {
             putString(store, "Software\\Old\\Product\\Settings", "Theme", "dark");
             putString(store, "Software\\Old\\Product", "Version", "1");
             putString(store, "Software\\Old\\Other", "Keep", "1");
         },
         "<RemoveValue Place='HKEY_CURRENT_USER' Path='Software\\Old\\Product' Value='Version'/>"
         "<RemoveKey Place='HKEY_CURRENT_USER' Path='Software\\Old\\Product\\Settings' KeyCount='3'/>",
         {}, false},
    };
    return cases;
}

TEST_P(RegistryActionKinds, ApplyRecordsWhatItCreatedAndTheUndoOfTheRecordsRestoresTheRegistry) {
    const RegistryCase& testCase = registryCases()[GetParam()];
    if (testCase.before)
        testCase.before(*store_);
    const std::string snapshot = dump();
    load(testCase.actions);
    run();
    EXPECT_EQ(records(), testCase.records);
    const std::string applied = dump();
    EXPECT_NE(applied, snapshot);
    undoRecords();
    EXPECT_EQ(dump(), testCase.undoRestoresSnapshot ? snapshot : applied);
}

INSTANTIATE_TEST_SUITE_P(EachKind, RegistryActionKinds, ::testing::Range<size_t>(0, registryCases().size()),
                         [](const auto& info) { return std::string(registryCases()[info.param].name); });

TEST_F(RegistryActions, ValuesAreWrittenWithTheBytesOfTheirType) {
    load("<AddValue Place='HKEY_CURRENT_USER' Path='Software\\T' Value='D' Type='REG_DWORD'> ff</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\T' Value='B' Type='REG_BINARY'>0aFF30</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\T' Value='S'>Ab</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\T' Value='Max' Type='REG_DWORD'>FFFFFFFF</AddValue>");
    run();
    EXPECT_TRUE(valueIs(Root::CurrentUser, "Software\\T", "D", Platform::kRegDword, {0xFF, 0, 0, 0}));
    EXPECT_TRUE(valueIs(Root::CurrentUser, "Software\\T", "B", Platform::kRegBinary, {0x0A, 0xFF, 0x30}));
    EXPECT_TRUE(valueIs(Root::CurrentUser, "Software\\T", "S", Platform::kRegSz, {'A', 0, 'b', 0, 0, 0}));
    EXPECT_TRUE(valueIs(Root::CurrentUser, "Software\\T", "Max", Platform::kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(RegistryActions, DataThatItsTypeCannotReadIsAnErrorAndChangesNothing) {
    const std::string snapshot = dump();
    load("<AddValue Place='HKEY_CURRENT_USER' Path='Software\\New\\Key' Value='D' Type='REG_DWORD'>zz</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\New\\Key' Value='D' Type='REG_DWORD'>100000000</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\New\\Key' Value='B' Type='REG_BINARY'>0aFF3</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\New\\Key' Value='B' Type='REG_BINARY'>0g</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\New\\Key' Value='Q' Type='REG_QWORD'>1</AddValue>");
    run();
    EXPECT_EQ(dump(), snapshot);
    EXPECT_TRUE(records().empty());
    EXPECT_NE(log_.text.find("ERROR: Registry data \"zz\" is not of type REG_DWORD"), std::string::npos);
    EXPECT_NE(log_.text.find("ERROR: Registry data \"0aFF3\" is not of type REG_BINARY"), std::string::npos);
    EXPECT_NE(log_.text.find("ERROR: Registry data \"1\" is not of type REG_QWORD"), std::string::npos);
}

TEST_F(RegistryActions, FailuresAreLoggedAndTheOtherActionsStillRun) {
    RecordingUI ui;
    load("<AddValue Place='HKEY_LOCAL' Path='Software\\A'>x</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\A'><Nested/></AddValue>"
         "<Rename Place='HKEY_CURRENT_USER' Path='Software\\A'/>"
         "<AddValue Path='Software\\A'>x</AddValue>"
         "<RemoveKey Place='HKEY_CURRENT_USER' Path='Software\\Missing'/>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\A' Value='V' Log='Wrote [APP]' Expand='1'>y</AddValue>"
         "<AddValue Place='HKEY_CURRENT_USER' Path='Software\\A' Value='W' Log='Wrote [APP]'>y</AddValue>");
    run(&ui);
    EXPECT_NE(log_.text.find("ERROR: No registry value supplied!"), std::string::npos);
    EXPECT_NE(log_.text.find("ERROR: Usupported registry action \"Rename\""), std::string::npos);
    EXPECT_NE(log_.text.find("ERROR: Registry action returned error result: AddValue (Place: HKEY_LOCAL|Path: "
                             "Software\\A|Value: (null))"),
              std::string::npos);
    EXPECT_NE(log_.text.find("RemoveKey (Place: HKEY_CURRENT_USER|Path: Software\\Missing|Value: (null))"),
              std::string::npos);
    EXPECT_EQ(ui.runningText, (std::vector<std::string>{"Wrote Viewer", "Wrote [APP]"}));
    EXPECT_EQ(ui.posts, 1);
    EXPECT_TRUE(valueIs(Root::CurrentUser, "Software\\A", "V", Platform::kRegSz, Platform::registryString("y")));
}

TEST_F(RegistryActions, AClosedActionLogIsAppendedToAndAnOpenOneIsWrittenAndLeftOpen) {
    writeHostFile(kLogHost, "FILE\tCREATE\tC:\\App\\app.exe\r\n");
    load("<AddKey Place='HKEY_CURRENT_USER' Path='Software\\Vendor'/>");
    run();
    EXPECT_FALSE(installer_.actionLogSink().isOpen());
    EXPECT_EQ(records(), (std::vector<std::string>{"FILE\tCREATE\tC:\\App\\app.exe",
                                                   "REGKEY\t1\tHKEY_CURRENT_USER\tSoftware\\Vendor"}));

    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(ActionLog::openSink(error, installer_.actionLogSink(), "C:\\App\\other.log", 0), nullptr);
    load("<AddKey Place='HKEY_CURRENT_USER' Path='Software\\Vendor2'/>");
    run();
    EXPECT_TRUE(installer_.actionLogSink().isOpen());
    installer_.actionLogSink().close(error);
    EXPECT_EQ(readHostFile("drive_c/App/other.log"), "REGKEY\t1\tHKEY_CURRENT_USER\tSoftware\\Vendor2\r\n");
}

TEST_F(RegistryActions, KeyDeletionGoesUpByLevelsAndStopsAtNothing) {
    setString(Root::CurrentUser, "Software\\V\\P\\S", "x", "1");
    setString(Root::CurrentUser, "Software\\V\\Other", "x", "1");
    // S and P go; V keeps its other subkey; the count of deleted keys is 2.
    EXPECT_EQ(WinRegistryOperations::deleteWinRegKey("HKEY_CURRENT_USER", "Software\\V\\P\\S", 3), 2);
    EXPECT_TRUE(store_->keyExists(Platform::RegKey::rootKey(Root::CurrentUser), "Software\\V", View::Default));
    EXPECT_EQ(WinRegistryOperations::deleteWinRegKey("HKEY_CURRENT_USER", "Software\\V", 3), 0);
    EXPECT_EQ(WinRegistryOperations::deleteWinRegKey("HKEY_CURRENT_USER", "Software\\V", 0), -1);
    EXPECT_EQ(WinRegistryOperations::deleteWinRegKey("HKEY_NOWHERE", "Software\\V", 1), -1);
    EXPECT_EQ(WinRegistryOperations::createWinRegKey("HKEY_CURRENT_USER", "Software\\V"), 0);
    EXPECT_EQ(WinRegistryOperations::createWinRegKey("HKEY_CURRENT_USER", "\\Software\\V\\A\\B\\"), 2);
}

TEST_F(RegistryActions, AFailedKeyCreationLeavesNoLevelBehind) {
    const std::string snapshot = dump();
    store_->setFaultHook([](unsigned step) { return step == 1 ? Platform::kErrorAccessDenied : 0u; });
    int32_t created = 7;
    EXPECT_EQ(WinRegistryOperations::setWinRegValue("HKEY_CURRENT_USER", "Software\\A\\B\\C", "REG_SZ", "v", "d",
                                                    created),
              static_cast<int32_t>(Platform::kErrorAccessDenied));
    EXPECT_EQ(created, 0);
    store_->setFaultHook({});
    EXPECT_EQ(dump(), snapshot);
}

TEST_F(RegistryActions, MalformedRecordsAreWarnedAboutAndChangeNothing) {
    const std::string snapshot = dump();
    EXPECT_FALSE(undoRegistryValue("HKEY_CURRENT_USER", &log_));
    EXPECT_FALSE(undoRegistryKey("HKEY_CURRENT_USER\tSoftware", &log_));
    EXPECT_NE(log_.text.find("WARNING: Wrong number of tokens in the installation log for removing registry value: "
                             "HKEY_CURRENT_USER"),
              std::string::npos);
    EXPECT_NE(log_.text.find("removing registry key: HKEY_CURRENT_USER\tSoftware"), std::string::npos);
    EXPECT_EQ(dump(), snapshot);
}

} // namespace
