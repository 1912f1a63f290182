// TextWithLinksField: one line of text in which the braced words of the Content are links; clicking the
// k-th link performs the k-th ";"-part of the Description as button actions. It is bound to no value and
// is always valid.
//
//   record.content = "Read the {licence} or the {privacy notice}.";
//   record.description = "OpenLicence;OpenPrivacy";
#pragma once

#include <string>
#include <vector>

#include "controls/DialogField.h"

class TextWithLinksField : public DialogField {
public:
    struct Link {
        int id = 0;
        wxWindow* control = nullptr;
        std::string actions;  // empty: the link does nothing
    };

    TextWithLinksField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void onControlEvent(int id) override;
    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override {}
    void storeValue() override {}
    int layout(int& y) override;
    void setShown(bool shown) override;

    std::vector<wxWindow*> textPieces;
    std::vector<Link> links;

private:
    template <typename Action>
    void forEachWindow(Action action);
};
