// Settings of the allocator that every program linked with it starts with, made before `main`.
//
// Freed pages stay mapped for a second before they go back to the system. A command over a code
// base frees a unit's model and text and at once allocates the next one's; handing the pages back
// in between would fault them in again for every file, on every thread.
#include <mimalloc.h>

namespace {

struct TAllocatorDefaults {
    TAllocatorDefaults() {
        // A default, so that MIMALLOC_DECOMMIT_DELAY in the environment still wins.
        mi_option_set_default(mi_option_decommit_delay, 1000);
    }
} allocatorDefaults;

} // namespace
