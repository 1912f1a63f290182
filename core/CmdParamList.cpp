#include "core/CmdParamList.h"

#include <cstring>

#include "core/Memory.h"
#include "core/TextFunctions.h"

namespace {

char* copyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(KUtils::memAlloc(length + 1));
    if (!copy)
        return nullptr;
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* duplicate(const char* text) {
    return text ? copyText(text, std::strlen(text)) : nullptr;
}

bool replaceField(char*& field, const char* text, size_t length) {
    char* copy = copyText(text ? text : "", text ? length : 0);
    if (!copy)
        return false;
    KUtils::memFree(field);
    field = copy;
    return true;
}

bool equalsIgnoringAsciiCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

} // namespace

CmdParamPair::CmdParamPair(const CmdParamPair& other)
    : name(duplicate(other.name)), value(duplicate(other.value)), valueWritten(other.valueWritten) {}

CmdParamPair& CmdParamPair::operator=(const CmdParamPair& other) {
    if (this != &other) {
        clear();
        name = duplicate(other.name);
        value = duplicate(other.value);
        valueWritten = other.valueWritten;
    }
    return *this;
}

CmdParamPair::~CmdParamPair() {
    clear();
}

bool CmdParamPair::hasName(const char* wanted) const {
    return name && wanted && std::strcmp(name, wanted) == 0;
}

int CmdParamPair::getValue(const char* wanted, char* buffer, size_t size) const {
    if (!hasName(wanted))
        return 0;
    if (buffer && size >= 1) {
        const char* text = value ? value : "";
        const size_t length = strnlen(text, size - 1);
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }
    return 1;
}

int CmdParamPair::getInt(int32_t& out) const {
    return KUtils::parseInt(out, value) ? 1 : 0;
}

bool CmdParamPair::setName(const char* text, size_t length) {
    return replaceField(name, text, length);
}

bool CmdParamPair::setValue(const char* text, size_t length) {
    return replaceField(value, text, length);
}

void CmdParamPair::clear() {
    KUtils::memFree(name);
    KUtils::memFree(value);
    name = nullptr;
    value = nullptr;
    valueWritten = false;
}

CmdParamList::~CmdParamList() {
    clear();
}

void CmdParamList::clear() {
    for (int32_t i = 0; i < params.capacity; ++i) {
        delete params.items[i];
        params.items[i] = nullptr;
    }
    params.destroyItems();
}

CmdParamPair* CmdParamList::addPair() {
    // A slot above the count may still hold a pair from an earlier, longer list: reuse it.
    if (!params.setCount(params.count + 1))
        return nullptr;
    CmdParamPair*& slot = params.items[params.count - 1];
    if (slot) {
        slot->clear();
        return slot;
    }
    slot = new (std::nothrow) CmdParamPair();
    if (!slot)
        params.setCount(params.count - 1);
    return slot;
}

int CmdParamList::parse(const PStringArray& arguments) {
    CmdParamPair* pending = nullptr;
    for (int32_t i = 0; i < arguments.count; ++i) {
        const char* argument = PString::text(arguments.items[i]);
        if (!argument || !*argument)
            continue;
        const char* candidate = nullptr;
        if (argument[0] == '-') {
            const char* nameStart = argument + (argument[1] == '-' ? 2 : 1);
            const char* equals = std::strchr(nameStart, '=');
            const size_t nameLength = equals ? static_cast<size_t>(equals - nameStart) : std::strlen(nameStart);
            pending = addPair();
            if (!pending || !pending->setName(nameStart, nameLength))
                return -1;
            if (equals) {
                candidate = equals + 1;
                pending->valueWritten = true;
            }
        } else {
            if (!pending)
                return -1;
            candidate = argument;
        }
        size_t candidateLength = candidate ? std::strlen(candidate) : 0;
        if (candidateLength == 0) {
            // Stays pending: a following argument without a dash becomes its value.
            if (!pending->setValue("", 0))
                return -1;
            continue;
        }
        if (candidateLength >= 2 && candidate[0] == '"' && candidate[candidateLength - 1] == '"') {
            ++candidate;
            candidateLength -= 2;
        }
        if (!pending->setValue(candidate, candidateLength))
            return -1;
        pending->valueWritten = true;
        pending = nullptr;
    }
    return 0;
}

int CmdParamList::findIndex(const char* name, int after) const {
    if (!name || after < -1 || after + 1 >= params.count)
        return -1;
    for (int32_t i = after + 1; i < params.count; ++i) {
        const CmdParamPair* pair = params.items[i];
        if (pair && pair->name && equalsIgnoringAsciiCase(pair->name, name))
            return i;
    }
    return -1;
}

int CmdParamList::getInt(const CmdParamPair& pair, int32_t& out) {
    return pair.getInt(out);
}
