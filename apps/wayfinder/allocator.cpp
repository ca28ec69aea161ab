#include "allocator.h"

#if WF_MIMALLOC
#include <mimalloc.h>
#endif

namespace wf::cli {

void TuneAllocator() {
#if WF_MIMALLOC
    // A default, so that MIMALLOC_DECOMMIT_DELAY in the environment still wins.
    mi_option_set_default(mi_option_decommit_delay, 1000);
#endif
}

} // namespace wf::cli
