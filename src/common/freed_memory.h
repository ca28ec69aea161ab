#pragma once
// Hands memory that the program freed back to the system. Allocators keep freed pages for reuse,
// which is right for a command that frees one unit and reads the next, but a long-running server
// that has just dropped a large document or a burst of answers would keep them for nothing. The
// allocator a program is linked with installs how; without one, the C library's heap is trimmed.
namespace wf {

struct TFreedMemoryReturn {
    // Gives back what is free now.
    void (*Now)() = nullptr;
    // From now on, new memory comes in pages small enough to go back one by one: the program
    // runs long and idles, and gives memory back when it does (Now).
    void (*Promptly)() = nullptr;
};

void SetFreedMemoryReturn(TFreedMemoryReturn how);
void ReturnFreedMemory();
void ReturnFreedMemoryPromptly();

} // namespace wf
