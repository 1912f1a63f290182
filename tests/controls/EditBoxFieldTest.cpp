// The edit-box and password fields: the typed text committed at once, stored trimmed (passwords as
// typed), validity, the reload during a commit, and the invalid colours.
#include "controls/EditBoxField.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class EditBoxFieldTest : public GuiTest {};

// Adds the field to the host's page and returns it as an edit box; password fields come back as
// the same class. The host deletes it, so the pointer must not outlive the host.
EditBoxField* editField(FieldPage& host, uint32_t type = kFieldEditBox, const char* variable = "NAME") {
    return dynamic_cast<EditBoxField*>(host.add(fieldRecord(type, "Your name", variable)));
}

TEST_F(EditBoxFieldTest, TypedTextIsCommittedAsTypedAndStoredTrimmedExceptForPasswords) {
    struct Case {
        uint32_t type;
        const char* stored;
    };
    // Each case gets a page of its own, so the text stored by the first kind cannot satisfy the
    // check of the second.
    for (const Case& c : {Case{kFieldEditBox, "Jane Doe"}, Case{kFieldPassword, "  Jane Doe "}}) {
        FieldPage host;
        host.installer.set("NAME", "");
        EditBoxField* field = editField(host, c.type);
        ASSERT_NE(field, nullptr);
        typeInto(*field->edit, "  Jane Doe ");
        // The change event alone has written the raw text, before any call to storeValue(). The
        // store then cuts the spaces at both ends, from 11 characters to 8, while a password keeps
        // all 11.
        EXPECT_EQ(host.installer.value("NAME"), "  Jane Doe ");
        field->storeValue();
        EXPECT_EQ(host.installer.value("NAME"), c.stored);
    }
}

TEST_F(EditBoxFieldTest, PasswordsHideTheirCharacters) {
    FieldPage host;
    EXPECT_TRUE(editField(host, kFieldPassword)->edit->HasFlag(wxTE_PASSWORD));
    EXPECT_FALSE(editField(host, kFieldEditBox)->edit->HasFlag(wxTE_PASSWORD));
}

TEST_F(EditBoxFieldTest, AnEntryOfSpacesIsInvalidOnlyWhileShownAndEnabled) {
    FieldPage host;
    host.installer.set("NAME", "   ");
    host.installer.set("SECRET", "   ");
    EditBoxField* name = editField(host);
    EditBoxField* secret = editField(host, kFieldPassword, "SECRET");
    EXPECT_FALSE(name->validate());
    // The same three spaces pass as a password because they are not trimmed before the check; in
    // the plain entry they trim to nothing and count as empty.
    EXPECT_TRUE(secret->validate());
    name->setEnabled(false);
    EXPECT_TRUE(name->validate());
    name->setEnabled(true);
    name->setShown(false);
    EXPECT_TRUE(name->validate());
}

TEST_F(EditBoxFieldTest, TheFirstCharacterUpdatesTheFieldsAndFurtherOnesDoNot) {
    FieldPage host;
    host.installer.set("NAME", "");
    EditBoxField* field = editField(host);
    typeInto(*field->edit, "J");
    // Going from empty to "J" requests an update of parts 2 although no part depends on the
    // variable. From "J" to "Ja" the entry stays filled, so nothing is requested.
    EXPECT_EQ(host.updates, std::vector<uint32_t>{2});
    typeInto(*field->edit, "Ja");
    EXPECT_EQ(host.updates.size(), 1u);
    // With dependent parts reported, a further character requests an update after all, and it
    // carries the reported parts.
    host.installer.dependentParts = 4;
    typeInto(*field->edit, "Jan");
    EXPECT_EQ(host.updates.back(), 4u);
}

TEST_F(EditBoxFieldTest, TheReloadDuringACommitLeavesTheTypedTextAlone) {
    FieldPage host;
    host.installer.set("NAME", "");
    EditBoxField* field = editField(host);
    // The callback runs inside updateDialog, while the field is still committing the typed "J". A
    // reload that took effect at that moment would replace the text under the user's cursor.
    host.onUpdate = [&] {
        host.installer.set("NAME", "from elsewhere");
        field->loadValue();
    };
    typeInto(*field->edit, "J");
    EXPECT_EQ(field->edit->GetValue(), "J");
    // Outside a commit the same call does replace the text. It also proves that the callback ran,
    // since the variable would otherwise still hold "J".
    field->loadValue();
    EXPECT_EQ(field->edit->GetValue(), "from elsewhere");
}

TEST_F(EditBoxFieldTest, ALongValueIsCutAtCreationAndWholeAfterLoading) {
    FieldPage host;
    const std::string longValue(900, 'x');
    host.installer.set("NAME", longValue.c_str());
    EditBoxField* field = editField(host);
    // Creation takes the first 511 of the 900 characters, while loadValue() has no such cut. A
    // test that needs a long text whole must load the field after adding it.
    EXPECT_EQ(field->edit->GetValue().length(), 511u);
    field->loadValue();
    EXPECT_EQ(field->edit->GetValue().length(), 900u);
}

TEST_F(EditBoxFieldTest, ThemedEntriesShowTheInvalidColoursWhileInvalid) {
    FieldPage host;
    host.installer.themed = true;
    host.installer.set("NAME", "");
    FieldRecord record = fieldRecord(kFieldEditBox, "Your name", "NAME");
    // Colours are written with blue before green before red after the leading byte, so 0xff4040f0
    // is red f0, green 40, blue 40, as the background check below expects.
    record.layout.colours[kFieldInputColours] = {0xffffffffu, 0xff202020u};
    record.layout.colours[kFieldInvalidColours] = {0xff4040f0u, 0xffffffffu};
    auto* field = dynamic_cast<EditBoxField*>(host.add(record));
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), (Rgb{0xf0, 0x40, 0x40}));
    settle();
    const wxImage invalid = capture(*field->edit);
    typeInto(*field->edit, "Jane");
    int y = 10;
    // The text became valid by typing, and the layout pass comes before the colours are read
    // again.
    field->layout(y);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), (Rgb{0xff, 0xff, 0xff}));
    const wxImage valid = capture(*field->edit);
    // The theme may lighten the face while the entry has the focus: count reddish pixels.
    const auto reddish = [](const wxImage& image) {
        // A pixel counts when its red exceeds its green by more than 60. The invalid face has 240
        // against 64, a difference of 176, while white and the grey text have equal parts and
        // count as zero.
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) > image.GetGreen(x, y) + 60 ? 1 : 0;
        return count;
    };
    // Half the area is enough, which leaves room for the border and for what the theme draws
    // itself.
    EXPECT_GT(reddish(invalid), invalid.GetWidth() * invalid.GetHeight() / 2);
    EXPECT_EQ(reddish(valid), 0);
    addToSheet("EditBoxField", "invalid", invalid);
    addToSheet("EditBoxField", "valid", valid);
    host.installer.set("PASSWORD", "s3cret");
    addToSheet("EditBoxField", "password", capture(*editField(host, kFieldPassword, "PASSWORD")->edit));
}

} // namespace
