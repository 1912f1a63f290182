#include "actions/ActionTags.h"

#include <cstring>

#include "core/Pxml.h"

bool isInsideDialogs(const PXML& document, int32_t tag) {
    for (const PXMLTag* element = document.getTag(tag); element; element = document.getTag(element->parent)) {
        if (element->index == tag)
            continue;
        for (const char* container : {"Dialogs", "UninstallDialogs", "ExitConfirmation"}) {
            if (element->name && std::strcmp(element->name, container) == 0)
                return true;
        }
    }
    return false;
}

int32_t findNextActionTag(const PXML& document, const char* tag, int32_t afterTag) {
    if (!tag || !*tag)
        return -1;
    for (int32_t found = document.findNextTagByName(tag, afterTag); found >= 0;
         found = document.findNextTagByName(tag, found)) {
        if (!isInsideDialogs(document, found))
            return found;
    }
    return -1;
}
