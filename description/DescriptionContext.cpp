#include "description/DescriptionContext.h"

#include "core/ColorWithAlpha.h"
#include "description/ColourTheme.h"
#include "description/DescriptionAttributes.h"
#include "description/ElementLayout.h"
#include "description/UiConfiguration.h"

uint32_t DescriptionContext::colourAttribute(int32_t node, const char* name) const {
    const char* text = findAttribute(document, node, name);
    if (!text)
        return kColourNotSet;
    if (theme)
        return theme->resolveColour(text);
    // Without a theme there are no custom groups either.
    return startsWithNoCase(text, "Group:") ? kColourNotSet : KUtils::parseColorWithAlpha(text, nullptr);
}

bool DescriptionContext::isFrameless() const {
    return uiConfiguration && uiConfiguration->frameless != 0;
}
