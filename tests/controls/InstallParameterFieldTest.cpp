// The install-parameter field: the value shown read-only the way it was entered, fitted to its column,
// and never written back.
#include "controls/InstallParameterField.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class InstallParameterFieldTest : public GuiTest {};

// The content names the kind of field the value was entered with, and that decides how the value
// is shown. For radio buttons the description lists the options.
InstallParameterField* parameterField(FieldPage& host, const char* content, const char* variable,
                                      const char* description = nullptr, const char* tooltip = nullptr) {
    return dynamic_cast<InstallParameterField*>(host.add(fieldRecord(kFieldInstallParameter, "Parameter", variable,
                                                                     content, nullptr, description, nullptr,
                                                                     tooltip)));
}

TEST_F(InstallParameterFieldTest, TheValueShowsTheWayItWasEnteredAndIsNeverWritten) {
    FieldPage host;
    host.installer.set("ICON", "1");
    host.installer.set("SETUP", "1");
    host.installer.set("DIR", "C:/Program Files//App/");
    InstallParameterField* icon = parameterField(host, "CheckBox", "ICON");
    // The stored value is an index from zero into the options, so "1" shows Custom.
    InstallParameterField* setup = parameterField(host, "RadioButtons", "SETUP", "Typical;Custom;Minimal");
    // The kind is recognised in lower case too; other tests here write it with a capital. The path
    // gets backslashes, its doubled separator becomes one, and the final one stays.
    InstallParameterField* dir = parameterField(host, "directory", "DIR");
    InstallParameterField* slider = parameterField(host, "Slider", "ICON");
    EXPECT_EQ(icon->valueText->GetLabel(), "Yes");
    EXPECT_EQ(setup->valueText->GetLabel(), "Custom");
    EXPECT_EQ(dir->valueText->GetLabel(), "C:\\Program Files\\App\\");
    // A kind the field does not know shows this text in place of the value.
    EXPECT_EQ(slider->valueText->GetLabel(), "Error reading parameter!");
    host.installer.set("ICON", "0");
    icon->loadValue();
    EXPECT_EQ(icon->valueText->GetLabel(), "No");
    host.installer.set("DIR", "D:/Other");
    const std::string stored = host.installer.value("DIR");
    // The field still shows the C: directory because it was not reloaded after the change. A store
    // that wrote anything would therefore put the old path over D:/Other and be noticed.
    dir->storeValue();
    EXPECT_EQ(host.installer.value("DIR"), stored);
}

TEST_F(InstallParameterFieldTest, AnEmptyDirectoryIsInvalidOnlyWhileShownAndEnabled) {
    FieldPage host;
    host.installer.set("DIR", "");
    InstallParameterField* dir = parameterField(host, "Directory", "DIR");
    // The field is read-only, but an empty directory still fails the check. Disabling or hiding
    // the field takes it out of the check.
    EXPECT_FALSE(dir->validate());
    dir->setEnabled(false);
    EXPECT_TRUE(dir->validate());
    dir->setEnabled(true);
    dir->setShown(false);
    EXPECT_TRUE(dir->validate());
}

TEST_F(InstallParameterFieldTest, LongValuesAreCutAtAWordWithTheFullTextAsTooltip) {
    FieldPage host;
    std::string words;
    // Forty rounds of 11 characters make 440, far more than the column holds.
    for (int i = 0; i < 40; ++i) words += "alpha beta ";
    host.installer.set("NAME", words.c_str());
    InstallParameterField* name = parameterField(host, "EditBox", "NAME");
    EXPECT_TRUE(name->truncated);
    EXPECT_TRUE(name->displayText.ends_with("..."));
    // The character just before the three dots must belong to a word: in "alpha beta..." it is the
    // "a" at index 9 of 13.
    EXPECT_NE(name->displayText.at(name->displayText.size() - 4), ' ');
    EXPECT_EQ(name->valueText->GetToolTipText(), wxString::FromUTF8(name->fullText.c_str()));
    // The same long text given as the description of an Info parameter is not cut, so it needs no
    // tooltip.
    InstallParameterField* info = parameterField(host, "Info", "NAME", words.c_str());
    EXPECT_FALSE(info->truncated);
    EXPECT_EQ(info->valueText->GetToolTipText(), "");
}

TEST_F(InstallParameterFieldTest, RadioTipsGoToTheLabelAndTheChosenOption) {
    FieldPage host;
    host.installer.set("SETUP", "2");
    // The tooltip list has one entry more than the options: the first belongs to the label, and
    // option n uses entry n + 1. The value 2 shows Minimal, and its tip is entry 3, Least.
    InstallParameterField* field =
        parameterField(host, "RadioButtons", "SETUP", "Typical;Custom;Minimal", "Setup;Most;All;Least");
    EXPECT_EQ(field->labelText->GetToolTipText(), "Setup");
    EXPECT_EQ(field->valueText->GetToolTipText(), "Least");
    settle();
    addToSheet("InstallParameterField", "summary", capture(*page()).GetSubImage(wxRect(0, 0, 600, 60)));
}

} // namespace
