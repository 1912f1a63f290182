#include "app/DescriptionOverrides.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actions/windows/Wini.h"
#include "core/Pxml.h"
#include "tests/app/AppTestSupport.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

class DescriptionOverrides : public TemporaryMachine {
protected:
    // Runs the overrides of a description whose CommandLineOverrides element holds `overrides`.
    KUtils::ErrorRecord* run(const std::string& overrides, std::initializer_list<const char*> commandLine) {
        installer_ = std::make_unique<Wini>(true);
        parameters_.clear();
        ui_.messages.clear();
        KUtils::releaseError(error_);
        KUtils::ErrorRecord* error = nullptr;
        const std::string xml = "<TarvoGroupInstallation><DefValues/><CommandLineOverrides>" + overrides +
                                "</CommandLineOverrides></TarvoGroupInstallation>";
        EXPECT_EQ(installer_->description().parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks), nullptr);
        EXPECT_EQ(installer_->getVariableManager()->init(error, "HostInstallation", installer_.get(), &log_), nullptr);
        installer_->getVariableManager()->setValue("PRODUCT", "Viewer");
        installer_->setLogSink(&log_, 1);
        parseArguments(parameters_, commandLine);
        installer_->setArgumentList(&parameters_);
        executeCommandLineOverrides(*installer_, error_, &ui_);
        return error_;
    }

    void TearDown() override {
        KUtils::releaseError(error_);
        TemporaryMachine::TearDown();
    }

    std::unique_ptr<Wini> installer_ = std::make_unique<Wini>(true);
    CapturingConsole log_;
    CmdParamList parameters_;
    RecordingUI ui_;
    KUtils::ErrorRecord* error_ = nullptr;
};

TEST_F(DescriptionOverrides, WithoutTheElementNothingHappens) {
    KUtils::ErrorRecord* error = nullptr;
    installer_->description().parseTextStrict(error, "<TarvoGroupInstallation/>", -1, PXML::kAllChecks);
    parseArguments(parameters_, {"-anything"});
    installer_->setArgumentList(&parameters_);
    EXPECT_EQ(executeCommandLineOverrides(*installer_, error, &ui_), nullptr);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DescriptionOverrides, NeedsADescriptionAndTheArguments) {
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_NE(executeCommandLineOverrides(*installer_, error, &ui_), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), -1);
    EXPECT_STREQ(error->message, "Incomplete initialization for command line overrides.");
    KUtils::releaseError(error);
}

TEST_F(DescriptionOverrides, AFilterRejectsTheNamesItDoesNotAcceptWithExitCodeMinusTwo) {
    ASSERT_NE(run("<Filter><Arg>gui</Arg><Arg>auto</Arg></Filter>", {"-gui", "-bin=x", "-auto", "-debug", "-BIN", "-Gui"}),
              nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Unrecognized command line arguments: \n  debug, BIN, Gui");
    EXPECT_EQ(ui_.messages[0].kind, 2);
    EXPECT_EQ(ui_.result(), -2);
}

TEST_F(DescriptionOverrides, AFilterWhoseConditionFailsCountsForNothing) {
    EXPECT_EQ(run("<Filter Condition=\"'[PRODUCT]' == 'Other'\"><Arg>gui</Arg></Filter>", {"-debug"}), nullptr);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DescriptionOverrides, AFilterGivesItsTitleAndBodyAndMayHideTheNames) {
    run("<Filter List=\"'[PRODUCT]' == 'x'\"><Arg>gui</Arg><Title>[PRODUCT] setup</Title><Body>Not for [PRODUCT]</Body>"
        "</Filter>",
        {"-debug"});
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Not for Viewer");
    EXPECT_EQ(ui_.messages[0].title, "Viewer setup");
}

TEST_F(DescriptionOverrides, AnArgumentIsAcceptedByItsOwnNames) {
    EXPECT_EQ(run("<Filter><Arg>gui</Arg></Filter><Argument Name=\"lang\" ShortName=\"l\" Action=\"verify\" Values=\"en\"/>",
                  {"-l=en", "-gui"}),
              nullptr);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DescriptionOverrides, PrintShowsItsBodyAndEndsTheRunWithItsExitCode) {
    ASSERT_NE(run("<Argument Name=\"help\" Action=\"print\" ExitCode=\"0\"><Title>About</Title><Body>[PRODUCT] help</Body>"
                  "</Argument>",
                  {"-HELP"}),
              nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Viewer help");
    EXPECT_EQ(ui_.messages[0].title, "About");
    EXPECT_EQ(ui_.messages[0].kind, 0);
    EXPECT_TRUE(ui_.hasResult());
    EXPECT_EQ(ui_.result(), 0);
}

TEST_F(DescriptionOverrides, PrintWithoutExitCodeLetsTheRunGoOnAndTheElementTextIsTheBody) {
    EXPECT_EQ(run("<Argument Name=\"note\" Action=\"print\" Details=\"Untitled\">Just a note</Argument>", {"-note"}), nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Just a note");
    EXPECT_EQ(ui_.messages[0].flags, 1u);
    EXPECT_FALSE(ui_.hasResult());
}

TEST_F(DescriptionOverrides, ARequiredArgumentThatIsMissingIsAnErrorEvenForPrint) {
    ASSERT_NE(run("<Argument Name=\"key\" Action=\"print\" Details=\"required\" ExitCode=\"-7\">Give -key</Argument>",
                  {"-gui"}),
              nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, 2);
    EXPECT_EQ(ui_.result(), -7);
}

TEST_F(DescriptionOverrides, VerifyAcceptsOnlyTheListedValues) {
    for (const auto& [argument, rejected] : {std::pair{"-level=2", false}, std::pair{"-level=3", true},
                                            std::pair{"-level", true}, std::pair{"-LEVEL=1", false}}) {
        run("<Argument Name=\"level\" Action=\"verify\" Values=\"1;2\">Level 1 or 2</Argument>", {argument});
        EXPECT_EQ(ui_.messages.size(), rejected ? 1u : 0u) << argument;
    }
}

TEST_F(DescriptionOverrides, UnknownActionsAndTagsAreLoggedAndIgnored) {
    EXPECT_EQ(run("<Argument Name=\"x\" Action=\"shout\">x</Argument><Static/><Other/>", {"-x"}), nullptr);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(log_.has("WARNING: Unknown action was passed to a command line override: shout (arg: x)"));
    EXPECT_TRUE(log_.has("WARNING: Unrecognized tag in <CommandLineOverrides>: Other"));
}

} // namespace
