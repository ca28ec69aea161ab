/*
 * Raises glibc's mmap and trim thresholds; other C libraries are left unchanged.
 */
#include "host/memory_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wf {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

} // namespace wf
