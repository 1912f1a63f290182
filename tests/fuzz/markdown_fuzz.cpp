// Fuzzes the markup parser: any bytes under parser options taken from the first byte, then the walk of
// whatever tree was built into the HTML and plain-text translators. A successful parse must leave a tree,
// and every fault past the null and empty texts must name its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/BasicHTMLTranslator.h"
#include "document/InstallerPlainTextTranslator.h"
#include "document/MarkdownParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    MarkdownOptions options;
    options.flags = data[0] & 15;
    options.spacesPerIndent = 1 + (data[1] & 7);
    PStringBuilder debug;
    if (data[1] & 128)
        options.debugSink = &debug;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    MarkdownParser parser(options);
    MarkdownResult result;
    parser.parse(result, text.c_str());
    if (result.status == 0 && !parser.getRoot())
        std::abort();
    if (result.status != 0 && result.errorLine < 0 && result.status > MarkdownResult::kEmptyText)
        std::abort();

    HTMLTranslatorOptions htmlOptions;
    htmlOptions.flags = 15;
    BasicHTMLTranslator html(htmlOptions);
    parser.translate(html);

    PlainTextOptions plainOptions;
    plainOptions.flags = static_cast<uint8_t>(data[1] >> 3) & 15;
    plainOptions.lineWidth = data[1] & 31;
    InstallerPlainTextTranslator plain(plainOptions);
    parser.translate(plain);
    (void)html.result();
    (void)plain.result();

    // A parser is used for several texts in turn.
    parser.parse(result, "# again\n\n- **x** _y_");
    return 0;
}
