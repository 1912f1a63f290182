// DiskSpaceField: for the destination directory variables named in its Content (";"-separated), one row
// per evaluated destination: the directory in the left column (shortened to it, the full path as
// tooltip) and "Free space: ..., Required space: ..." in the right. It has no value of its own and is
// always valid; each layout evaluates the space again, so it follows destinations changed on the page.
// A failed evaluation shows no rows.
//
//   DialogField* field = DialogField::create(page, diskSpaceRecord, x, y, nextId, 0, true);
#pragma once

#include <string>
#include <vector>

#include "controls/DialogField.h"

class wxStaticText;

class DiskSpaceField : public DialogField {
public:
    struct Result {
        std::string directory;
        int64_t required = 0;
        int64_t free = 0;
    };
    struct Row {
        wxStaticText* labelText = nullptr;
        wxStaticText* valueText = nullptr;
        std::string value;
        std::string directory;
        std::string label;
        bool truncated = false;
        bool rowShown = false;
    };

    DiskSpaceField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override;
    void storeValue() override {}
    int layout(int& y) override;
    void setShown(bool shown) override;

    std::vector<Result> results;
    std::vector<std::string> destinations;
    std::vector<Row> rows;

private:
    void evaluate();
    // The row's texts from result i; nothing for an index beyond the results.
    void updateRow(size_t i);
    size_t rowsWithResults() const { return std::min(rows.size(), results.size()); }
};
