/*
 * Keeps the two hooks in one file-level pair; the defaults act on glibc's heap and do nothing
 * elsewhere. Setting a null hook restores its default, so a call never goes through null.
 */
#include "common/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wf {

namespace {

void TrimCHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void KeepCHeapSmall() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

TFreedMemoryReturn freedMemoryReturn{TrimCHeap, KeepCHeapSmall};

} // namespace

void SetFreedMemoryReturn(TFreedMemoryReturn how) {
    freedMemoryReturn.Now = how.Now ? how.Now : TrimCHeap;
    freedMemoryReturn.Promptly = how.Promptly ? how.Promptly : KeepCHeapSmall;
}

void ReturnFreedMemory() {
    freedMemoryReturn.Now();
}

void ReturnFreedMemoryPromptly() {
    freedMemoryReturn.Promptly();
}

} // namespace wf
