// The layer's monotonic clock for game code that measures waits (reply
// deadlines): timer_seconds starts again at midnight, this never does.
#include "platform/internal.h"

double timer_monotonic() {
    RTL_SERVICE();
    return rtl::now();
}
