#pragma once
// The one way the Qt-free libraries use several cores: forkJoin runs `parts` pieces of work, the
// first on the calling thread and each other on a thread of its own, and returns once all have
// ended. An exception thrown in any piece (memory running out, say) reaches the caller, the first
// one thrown, once every piece has ended; the others are dropped. A thread that cannot be started
// has its piece run on the calling thread. No thread outlives the call.
#include <cstddef>
#include <functional>

namespace disc {

// The cores worth using: the machine's, at least one and at most eight (past that the work here
// waits on memory, not on arithmetic). Asked of the system once.
unsigned usefulCores();

void forkJoin(size_t parts, const std::function<void(size_t part)>& work);

}  // namespace disc
