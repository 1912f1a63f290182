// The static controls of a page: placement by the description's anchors, and one window per control kind
// (texts, pictures, lines, progress bars, lists, group boxes and the documents of the package).
#include "wizard/MainFrame.h"

#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "controls/ProgressBars.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "description/UiConfiguration.h"
#include "gui/ImageDecoding.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/PagePictures.h"
#include "wizard/SlideShow.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

// Works both before and after the window exists: createControl calls it first to get the box, and
// a later call moves the window as well. It reads the current page size, so it can be repeated
// when that changes.
void MainFrame::placeControl(PageControl& control, const StaticElementRecord& record) {
    const wxSize page = getPageSize();
    const ElementLayout& layout = record.layout;
    // With right or bottom alignment the offset is counted back from that edge to the control's
    // left or top side, not to its far side.
    control.x = layout.horizontalAlignment == kAlignRight ? page.x - scaleLength(layout.x) : scaleLength(layout.x);
    control.y = layout.verticalAlignment == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
    const int32_t w = scaleLength(layout.width), h = scaleLength(layout.height);
    // A negative size ends the control relative to the page edge, one pixel further than the same
    // value does for a button. Unscaled, page 760, x 20 and width -20 give 760 + 1 - 20 - 20 =
    // 721. Zero stays zero. The position must already be set, as it is subtracted here.
    control.width = layout.width < 0 ? page.x + 1 + w - control.x : (layout.width > 0 ? w : 0);
    control.height = layout.height < 0 ? page.y + 1 + h - control.y : (layout.height > 0 ? h : 0);
    control.hAnchor = layout.horizontalAlignment;
    control.vAnchor = layout.verticalAlignment;
    if (control.window)
        control.window->SetSize(control.x, control.y, control.width, control.height);
}

// Makes the window for a picture that createControl only prepared. A control without a valid
// picture gets none and its window stays null, so users of the list have to expect that.
void MainFrame::createPictureControl(PageControl& control) {
    if (!control.picture.IsOk())
        return;
    int x = control.x, y = control.y;
    const int pw = control.picture.GetWidth(), ph = control.picture.GetHeight();
    // The anchors move the picture only if it is smaller than the box in both directions;
    // otherwise it sits at the box's top left corner. A 100 by 50 picture in a 200 by 100 box with
    // both anchors 22 moves by 50 and 25 and is centred.
    if (x >= 0 && y >= 0 && pw < control.width && ph < control.height) {
        if (control.vAnchor == 22)
            y += (control.height - ph) / 2;
        else if (control.vAnchor == kAlignBottom)
            y += control.height - ph - 1;
        if (control.hAnchor == 22)
            x += (control.width - pw) / 2;
        else if (control.hAnchor == kAlignRight)
            x += control.width - pw - 1;
    }
    // The window has the size of the picture, not of the box, so the rest of the box is left
    // uncovered.
    control.window = new wxStaticBitmap(panel, static_cast<int>(control.windowId), control.picture, wxPoint(x, y),
                                        wxSize(pw, ph), 0, "staticBitmap");
    enableDragging(control.window);
}

namespace {

// The picture of a package entry for a control's box: scaled for the display within the box, and opaque
// on the control's background colour (white when it has none).
wxBitmap pictureOf(InstallExchangeInfo& installer, const char* alias, const PageControl& control,
                   const StaticElementRecord& record) {
    // An entry that gives no valid image ends as an invalid bitmap, which createPictureControl
    // recognises and ignores.
    const wxImage image = packagePicture(installer, alias);
    if (!image.IsOk())
        return wxBitmap();
    const uint32_t background = record.layout.colours[0].background;
    const wxColour under = background == kColourNotSet ? *wxWHITE : colourOf(background);
    return wxBitmap(opaquePicture(scaledImage(image, control.width, control.height), under));
}

} // namespace

// Turns one record into a list entry and, for most kinds, a hidden window on the panel. Image and
// slide show kinds leave only a bitmap in the entry, and an unknown kind leaves neither.
void MainFrame::createControl(PageControl& out, const StaticElementRecord& record, int32_t& idCounter) {
    out.name = record.name;
    out.condition = record.condition;
    out.kind = record.kind;
    out.windowId = static_cast<uint32_t>(idCounter);
    // The box has to be computed before the switch: the windows are created with it and the
    // pictures are scaled to it.
    placeControl(out, record);
    InstallExchangeInfo* installer = gui.exchange();
    const wxPoint position(out.x, out.y);
    const wxSize size(out.width, out.height);
    const int id = static_cast<int>(out.windowId);
    const bool themed = installer && installer->isColourThemeUsed();
    switch (record.kind) {
    case kStaticText: out.window = createTextPanel(record, id, position, size); break;
    case kStaticImage:
        if (installer)
            out.picture = pictureOf(*installer, record.text, out, record);
        break;
    case kStaticSlideShow:
        if (installer) {
            // A slide show begins as a still picture: the alias is derived from the control's name
            // and text, and an empty one means there is nothing to show.
            const std::string alias = slideShowAlias(record.name, record.text);
            if (!alias.empty())
                out.picture = pictureOf(*installer, alias.c_str(), out, record);
        }
        break;
    case kStaticHLine: out.window = new wxStaticLine(panel, id, position, size, wxLI_HORIZONTAL); break;
    case kStaticProgress: {
        // Both pointers refer to the same object. The interface pointer is for reporting progress,
        // the window pointer for the page list, and they are set in each branch where the concrete
        // class is known.
        ProgressBarInterface* bar = nullptr;
        wxWindow* window = nullptr;
        const UIConfiguration* configuration = installer ? installer->getUIConfiguration() : nullptr;
        if (themed && configuration && configuration->progressBarVersion == 1) {
            auto* flat = new wxSpecialProgressBar(panel, id, 100, position, size, 0, scaleLength(4),
                                                  record.layout.colours[0].background, record.layout.colours[0].foreground);
            bar = flat;
            window = flat;
        } else if (themed) {
            auto* drawn = new wxCustomProgressBar(panel, id, 100, position, size, 0, scaleLength(4));
            bar = drawn;
            window = drawn;
        } else {
            auto* gauge = new NativeWxProgressBar(panel, id, 100, position, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
            bar = gauge;
            window = gauge;
        }
        out.window = window;
        // Only the bar with exactly this name is published to the frame. The pointer does not own
        // it, as the bar is a child window of the panel.
        if (out.name == "Overall")
            overallProgressBar = bar;
        break;
    }
    case kStaticList: {
        auto* list = new wxTextCtrl(panel, id, "", position, size,
                                    wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_STATIC);
        wxFont font = list->GetFont();
        // One point smaller than the font the control came with, not a size from the record.
        font.SetPointSize(font.GetPointSize() - 1);
        list->SetFont(font);
        out.window = list;
        break;
    }
    case kStaticTaskList: out.window = createTaskList(record, id, position, size); break;
    case kStaticBorder: out.window = new wxStaticBox(panel, id, "", position, size); break;
    case kStaticRichEditText: out.window = createRichEditText(record, id, position, size); break;
    case kStaticHtmlEditText: out.window = createHtmlEditText(record, id, position, size); break;
    case kStaticPlainEditText: out.window = createPlainEditText(record, id, position, size); break;
    default: break;
    }
    // The id is used up even when no window was made, because createPictureControl later uses the
    // stored windowId and no other control may have it.
    ++idCounter;
    // Pictures leave here, so the colours below do not apply to them; their background was already
    // painted into the bitmap.
    if (!out.window)
        return;
    out.window->Hide();
    if (themed) {
        const ColourPair& colours = record.layout.colours[0];
        const uint32_t kind = record.kind;
        // The document views and the task list keep the colours their own content gives them.
        const bool keepsForeground = kind == kStaticRichEditText || kind == kStaticTaskList ||
                                     kind == kStaticHtmlEditText || kind == kStaticPlainEditText;
        if (colours.foreground != kColourNotSet && !keepsForeground)
            out.window->SetOwnForegroundColour(colourOf(colours.foreground));
        // Unlike the foreground, the background is applied to the document views too and withheld
        // from the task list alone. The SetOwn variants keep the colour from being inherited by
        // child windows.
        if (colours.background != kColourNotSet && kind != kStaticTaskList)
            out.window->SetOwnBackgroundColour(colourOf(colours.background));
    }
}
