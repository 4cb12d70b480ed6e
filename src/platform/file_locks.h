// Who holds a lock on a file: for a message that can name the program that
// keeps us waiting.
#pragma once

#include <string>
#include <vector>

namespace vorkelan {

// The programs holding a lock (flock, a record lock or a lease) on the file
// or folder at path (links followed), as the system's table of locks
// (/proc/locks) gives them: one "name (process N)" per process, the name
// from /proc/N/comm ("flock (process 1234)"), in the table's order, without
// repeats. Locks being waited for are not held and not named. A holder whose
// process the table does not give (-1 or 0, as for locks on open file
// descriptions or from another process namespace) is left out, and so is
// one whose name cannot be read. Empty when nothing is known.
std::vector<std::string> DescribeLockHolders(const std::string& path);

}  // namespace vorkelan
