#include "core/PDynBuf.h"

#include "core/Memory.h"

PDynBuf::~PDynBuf() {
    KUtils::memFree(data);
}
