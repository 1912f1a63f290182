// The text-with-links field: text and link pieces from the Content, each link performing its part of the
// Description.
#include "controls/TextWithLinksField.h"

#include <gtest/gtest.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class TextWithLinksFieldTest : public GuiTest {};

// Adds a text-with-links field whose content marks its links with braces. The actions go into the
// record's description, and both they and the condition may be left out.
TextWithLinksField* linksField(FieldPage& host, const char* content, const char* actions = nullptr,
                               const char* condition = nullptr) {
    return dynamic_cast<TextWithLinksField*>(
        host.add(fieldRecord(kFieldTextWithLinks, "", "", content, condition, actions)));
}

TEST_F(TextWithLinksFieldTest, BracedWordsBecomeLinksBetweenTextPieces) {
    FieldPage host;
    TextWithLinksField* plain = linksField(host, "No links here");
    // Content without braces stays a single text piece.
    EXPECT_EQ(plain->textPieces.size(), 1u);
    EXPECT_TRUE(plain->links.empty());
    TextWithLinksField* two = linksField(host, "Read the {licence} or the {notice}.", "OpenLicence");
    // The braces split the content into "Read the ", " or the " and ".", with the links licence
    // and notice between them.
    EXPECT_EQ(two->textPieces.size(), 3u);
    ASSERT_EQ(two->links.size(), 2u);
    // Pieces follow each other on the row.
    EXPECT_EQ(two->links[0].control->GetPosition().x,
              two->textPieces[0]->GetPosition().x + two->textPieces[0]->GetSize().x);
    settle();
    addToSheet("TextWithLinksField", "text and links", capture(*page()).GetSubImage(wxRect(0, 0, 600, 60)));
}

TEST_F(TextWithLinksFieldTest, EachLinkPerformsItsOwnActionsAndALinkWithoutThemNothing) {
    FieldPage host;
    // The one action belongs to the first link, and the blanks round it are trimmed. The second
    // link has no part of its own, so its click must add nothing to performed.
    TextWithLinksField* field = linksField(host, "Read the {licence} or the {notice}.", " OpenLicence ");
    sendClick(*field->links[0].control, wxEVT_BUTTON);
    sendClick(*field->links[1].control, wxEVT_BUTTON);
    EXPECT_EQ(host.performed, std::vector<std::string>{"OpenLicence"});
}

TEST_F(TextWithLinksFieldTest, AHiddenFieldStillTakesItsRowAtCreation) {
    FieldPage host;
    host.installer.set("SHOW", "0");
    int y = 20;
    int nextId = 200;
    // Created directly and not through host.add, so that the row counter can be watched. The
    // condition is false because SHOW is 0, yet creation moves y on by the field's full advance.
    DialogField* field = DialogField::create(
        host, fieldRecord(kFieldTextWithLinks, "", "", "{only}", "'[SHOW]' == '1'"), 10, y, nextId, 0, false);
    ASSERT_NE(field, nullptr);
    EXPECT_GT(field->advance(), 0u);
    EXPECT_EQ(y, 20 + static_cast<int>(field->advance()));
    int layoutRow = 50;
    // Laying out again is different: a hidden field now takes no height and leaves the row at 50.
    EXPECT_EQ(field->layout(layoutRow), 0);
    EXPECT_EQ(layoutRow, 50);
    // The host was never given this field, so the test has to remove its controls and then delete
    // it.
    field->destroyControls();
    delete field;
}

} // namespace
