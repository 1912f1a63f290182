#include "app/HeadlessUI.h"

#include <cstdio>

int32_t HeadlessUI::startUI() {
    showMessage(kNoInterfaceMessage, nullptr, 2, 0);
    return 1;
}

int32_t HeadlessUI::run(UIProcedure procedure, void* context, DialogManager* manager) {
    setDialogManager(manager);
    const int32_t result = procedure ? procedure(context) : 0;
    return hasResult() ? this->result() : result;
}

int32_t HeadlessUI::setStatusText(const char* text) {
    if (text && *text) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    }
    return 0;
}

int32_t HeadlessUI::appendRunningText(const char* text, bool) {
    return setStatusText(text);
}

void HeadlessUI::showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) {
    std::FILE* stream = kind == 0 ? stdout : stderr;
    const char* heading = title && *title ? title : nullptr;
    if (!heading && !(flags & kMessageUntitled) && kind >= 0 && kind <= 2)
        heading = kDefaultTitles[kind];
    if (heading)
        std::fprintf(stream, "%s\n", heading);
    std::fprintf(stream, "%s\n", message ? message : "");
    std::fflush(stream);
}
