#pragma once
// Tuning of the C library's allocator for long-running programs.

namespace wf {

// Keeps freed memory for reuse instead of handing large blocks back to the system at once. A
// server that builds megabyte answers and copies megabyte texts would otherwise take fresh pages
// from the system for each, and on virtual machines the page faults cost more than the work.
void KeepFreedMemoryForReuse();

} // namespace wf
