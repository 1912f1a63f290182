#include "core/CriticalSection.h"

namespace KUtils {

void CriticalSection::lock() {
    // A short wait is cheaper spent trying again than blocking in the kernel and being woken.
    for (uint32_t attempt = spinCount(); attempt > 0; --attempt) {
        if (mutex_.try_lock())
            return;
    }
    mutex_.lock();
}

bool CriticalSection::try_lock() {
    return mutex_.try_lock();
}

void CriticalSection::unlock() {
    mutex_.unlock();
}

void initCriticalSection(CriticalSection* section) {
    section->setSpinCount(kCriticalSectionSpinCount);
}

void enterCriticalSection(CriticalSection* section) {
    section->lock();
}

void leaveCriticalSection(CriticalSection* section) {
    section->unlock();
}

void deleteCriticalSection(CriticalSection* section) {
    // The lock's storage lives as long as its object; all that ends here is the spinning.
    section->setSpinCount(0);
}

} // namespace KUtils
