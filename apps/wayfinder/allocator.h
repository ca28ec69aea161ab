#pragma once
// Settings of the allocator the program is linked with, made before any work starts.

namespace wf::cli {

// Keeps freed pages mapped for a second before they go back to the system. A command over a
// code base frees a unit's model and text and at once allocates the next one's; handing the
// pages back in between would fault them in again for every file.
void TuneAllocator();

} // namespace wf::cli
