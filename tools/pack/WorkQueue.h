// The extraction's work queue is the utility layer's (core/WorkQueue.h), under the packer's name.
#pragma once

#include "core/WorkQueue.h"

namespace Pack {

using WorkQueue = KUtils::WorkQueue;

} // namespace Pack
