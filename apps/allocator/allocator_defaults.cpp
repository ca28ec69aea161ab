// Settings of the allocator that every program linked with it starts with, made before `main`.
//
// Freed pages stay mapped for a second before they go back to the system. A command over a code
// base frees a unit's model and text and at once allocates the next one's; handing the pages back
// in between would fault them in again for every file, on every thread.
//
// The heap lives in transparent huge pages where the system gives them on request. A command over
// a code base touches its heap once, up to the peak of its largest unit, and on a virtual machine
// every 4 KiB page fault costs microseconds: with 2 MiB pages a check of the Lazarus sources takes
// about 600 faults instead of 2,700, for a tenth more of resident memory. Where the system has no
// huge pages nothing changes.
#include "common/freed_memory.h"

#include <mimalloc.h>

#include <cstdint>
#include <cstdio>
#include <sys/mman.h>

namespace {

// The allocator made the main thread's first segment before this program's initialisers ran, so
// the option below comes too late for it: the mapping that holds it gets the advice directly.
void AdviseHugePagesForFirstSegment() {
    void* probe = mi_malloc(64);
    const auto at = reinterpret_cast<uintptr_t>(probe);
    mi_free(probe);
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line, "%lx-%lx", &from, &to) == 2 && from <= at && at < to) {
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
            break;
        }
    }
    std::fclose(maps);
}

struct TAllocatorDefaults {
    TAllocatorDefaults() {
        // A server gives back what it freed when it goes quiet: pages emptied then go back at
        // once, not after the delay below. Huge pages would keep a page resident for any object
        // still alive in it. Freeing without the delay all the time costs a server five times
        // the time per keystroke, in page faults.
        wf::SetFreedMemoryReturn({[] {
                                      const long delay = mi_option_get(mi_option_decommit_delay);
                                      mi_option_set(mi_option_decommit_delay, 0);
                                      mi_collect(true);
                                      mi_option_set(mi_option_decommit_delay, delay);
                                  },
                                  [] {
                                      mi_option_set(mi_option_large_os_pages, 0);
                                      mi_collect(true);
                                  }});
        // Defaults, so that MIMALLOC_DECOMMIT_DELAY and MIMALLOC_LARGE_OS_PAGES in the
        // environment still win.
        mi_option_set_default(mi_option_decommit_delay, 1000);
        mi_option_set_default(mi_option_large_os_pages, 1);
        if (!mi_option_is_enabled(mi_option_large_os_pages)) return;
        // Each worker thread's first segment takes huge pages as well, not only its later ones.
        mi_option_set_default(mi_option_eager_commit_delay, 0);
        AdviseHugePagesForFirstSegment();
    }
} allocatorDefaults;

} // namespace
