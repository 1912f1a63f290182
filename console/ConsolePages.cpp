// The pages of the console interface: the banner, the texts and documents of a page, paging, the markup
// documents and the page's fields.
#include "console/ConsoleUI.h"

#include <algorithm>

#include "app/DialogManager.h"
#include "app/InputProvider.h"
#include "console/ConsoleFields.h"
#include "document/RtfTextReader.h"
#include "core/StringHashMap.h"
#include "core/TextFunctions.h"
#include "description/DialogRecord.h"
#include "description/InstallExchangeInfo.h"
#include "description/StaticElementRecord.h"
#include "description/VariableManager.h"
#include "document/InstallerPlainTextTranslator.h"
#include "document/MarkdownParser.h"

namespace {

constexpr int kNoConsoleColumns = 80;
constexpr int kNoConsoleRows = 24;
constexpr int32_t kMarkupMinimumWidth = 80;
constexpr int32_t kFieldsUseVariable = 2;

// Columns and rows of the console, or 80 by 24 when there is none.
void consoleSizeOrDefault(ConsoleStreams& console, int& columns, int& rows) {
    columns = kNoConsoleColumns;
    rows = kNoConsoleRows;
    console.getSize(columns, rows);
}

} // namespace

int32_t ConsoleUI::showDialog(int32_t dialog) {
    if (dialog == 0 && !quiet_) {
        console_.write("*******************************\n");
        console_.write(uninstallerMode() ? "* Tarvo Group uninstaller     *\n" : "* Tarvo Group installer       *\n");
        console_.write("*******************************\n");
    }
    return showSubDialog(dialog, -1);
}

int32_t ConsoleUI::showSubDialog(int32_t dialog, int32_t subDialog) {
    if (dialog != shownDialog_ || subDialog != shownSubDialog_) {
        // A blank line sets a new page apart from the one before.
        if (shownDialog_ >= 0 && !quiet_)
            console_.write("\n");
        shownDialog_ = dialog;
        shownSubDialog_ = subDialog;
        handledControls_ = 0;
    }
    InstallExchangeInfo* info = model();
    if (!info)
        return -1;
    const DialogRecord* record = info->getSubDialog(dialog, subDialog);
    dialogHasCondition_ = record && record->condition[0] != '\0';
    const int32_t count = info->getControlCount(dialog, subDialog);
    for (int32_t index = handledControls_; index < count && !exitRequested(); ++index) {
        const StaticElementRecord* control = info->getControl(dialog, index, subDialog);
        // Resumes after the last control handled, so that nothing already printed is printed again.
        if (control && showControl(*control))
            handledControls_ = index + 1;
    }
    if (!exitRequested())
        showFields(dialog, subDialog);
    return 0;
}

bool ConsoleUI::isQuietSkipped(const ControlStyle& style) const {
    return quiet_ && !style.ignoreQuiet && !dialogHasCondition_;
}

bool ConsoleUI::showControl(const StaticElementRecord& control) {
    StringHashMap styleMap(16, 0.8f, 0.25f);
    KUtils::parseKeyValuesInto(control.details, styleMap, ";", '=');
    ControlStyle style;
    style.ignoreQuiet = styleMap.find("IgnoreQuiet") != styleMap.capacity;
    style.markdown = styleMap.find("TarvoMarkdown") != styleMap.capacity;
    switch (control.kind) {
    case kStaticText:
        return showText(control, style);
    case kStaticRichEditText:
        return showDocument(control, style);
    case kStaticHtmlEditText:
    case kStaticPlainEditText:
        return style.markdown && showDocument(control, style);
    default:
        return !quiet_;
    }
}

bool ConsoleUI::showText(const StaticElementRecord& control, const ControlStyle& style) {
    if (isQuietSkipped(style))
        return false;
    VariableManager* variables = model()->getVariableManager();
    if (control.condition[0] != '\0' && variables && variables->evaluateCondition(control.condition) == 0)
        return false;
    const int32_t progressLine = progressLine_;
    if (progressLine_)
        endProgressDisplay();
    PString* expanded = nullptr;
    if (control.text && *control.text) {
        if (!variables || variables->expand(control.text, expanded, false) < 1)
            PString::assign(expanded, control.text);
    }
    KUtils::CharSet printable = KUtils::getPrintableCharSet();
    const KUtils::CharSet whitespace = KUtils::getWhitespaceCharSet();
    for (int c = 0; c < 256; ++c)
        if (whitespace.contains(static_cast<unsigned char>(c)))
            printable.add(static_cast<unsigned char>(c));
    PStringBuilder line;
    line.appendFiltered(PString::text(expanded) ? PString::text(expanded) : "", printable, '\0');
    line.append("\n");
    console_.write(line.getText());
    PString::release(expanded);
    progressLine_ = progressLine;
    return true;
}

bool ConsoleUI::showDocument(const StaticElementRecord& control, const ControlStyle& style) {
    if (isQuietSkipped(style))
        return false;
    VariableManager* variables = model()->getVariableManager();
    const int32_t condition = variables ? variables->evaluateCondition(control.condition) : 1;
    // The editable kinds need a condition that really holds; a faulty one (-1) hides them too.
    if (condition == 0 || (control.kind != kStaticRichEditText && condition < 0))
        return false;
    if (InputProvider* provider = inputProvider())
        provider->waitForEnter(kContinuePrompt);
    if (exitRequested())
        return false;
    const int32_t progressLine = progressLine_;
    if (progressLine_)
        endProgressDisplay();
    AliasData document;
    KUtils::ErrorRecord* error = nullptr;
    if (model()->GetAliasData(error, control.text ? control.text : "", document) == nullptr && document.data) {
        if (!style.markdown) {
            int columns = 0;
            int rows = 0;
            consoleSizeOrDefault(console_, columns, rows);
            RtfTextReader reader;
            if (const char* text = reader.convert(document.data.get(), RtfTextReader::kConsoleMode, columns - 2))
                pageText(text, style.ignoreQuiet);
        } else {
            renderMarkup(document.data.get(), style.ignoreQuiet);
        }
    }
    // A document the package does not hold is not shown; the page goes on without it.
    KUtils::releaseError(error);
    progressLine_ = progressLine;
    return true;
}

void ConsoleUI::flushPage() {
    if (page_.getLength() > 0)
        console_.write(page_.getText());
    page_.clear();
}

void ConsoleUI::pageText(const char* text, bool ignoreQuiet) {
    if (exitRequested() || !text)
        return;
    int columns = 0;
    int rows = 0;
    if (!console_.getSize(columns, rows) || rows < 3) {
        console_.write(text);
        return;
    }
    const bool pauses = !quiet_ || ignoreQuiet;
    int pageHeight = rows - 2;
    int linesOnPage = 0;
    bool stopped = false;
    for (const char* at = text; *at; ++at) {
        page_.appendChar(*at);
        if (*at != '\n' || ++linesOnPage < pageHeight || !pauses)
            continue;
        flushPage();
        if (InputProvider* provider = inputProvider())
            provider->waitForEnter(kNextPagePrompt);
        console_.write("\n\n\n");
        linesOnPage = 0;
        if (!console_.getSize(columns, rows) || rows < 3) {
            page_.append(at + 1);
            stopped = true;
            break;
        }
        pageHeight = rows - 2;
        if (exitRequested()) {
            page_.clear();
            return;
        }
    }
    flushPage();
    if (!stopped && pauses && linesOnPage != 0) {
        if (InputProvider* provider = inputProvider())
            provider->waitForEnter(kNextPagePrompt);
        console_.write("\n\n\n");
    }
}

void ConsoleUI::renderMarkup(const char* text, bool ignoreQuiet) {
    MarkdownOptions parse;
    parse.flags = MarkdownOptions::kListContinuesText | MarkdownOptions::kLetterLists;
    parse.spacesPerIndent = 4;
    parse.joinChar = ' ';
    MarkdownParser parser(parse);
    MarkdownResult result;
    parser.parse(result, text);
    if (result.status != 0)
        return;
    int columns = 0;
    int rows = 0;
    console_.getSize(columns, rows);
    PlainTextOptions plain;
    plain.flags = PlainTextOptions::kIndentLists | PlainTextOptions::kWrap | PlainTextOptions::kGather;
    plain.indentChar = ' ';
    plain.bulletChar = '-';
    plain.indentWidth = 2;
    plain.lineWidth = std::max<int32_t>(columns - 2, kMarkupMinimumWidth);
    InstallerPlainTextTranslator translator(plain);
    parser.translate(translator);
    pageText(translator.result(), ignoreQuiet);
}

int32_t ConsoleUI::showFields(int32_t dialog, int32_t subDialog) {
    InputProvider* provider = inputProvider();
    InstallExchangeInfo* info = model();
    if (!provider || !info)
        return -1;
    const int32_t count = info->getFieldCount(dialog, subDialog);
    for (int32_t index = 0; index < count && !exitRequested(); ++index) {
        const FieldRecord* field = info->getField(dialog, index, subDialog);
        if (!field)
            continue;
        std::unique_ptr<ConsoleInterface::ConsoleField> console = ConsoleInterface::makeConsoleField(field->type);
        if (console && console->ask(*field, *provider, *info) == 1 &&
            (info->getVariableDependents(field->variable, dialog, subDialog) & kFieldsUseVariable) != 0)
            runFieldUpdateTriggers(dialog, subDialog);
    }
    return 0;
}
