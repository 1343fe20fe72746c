#pragma once
// The playroom-prefs command line, callable from tests.

#include <iosfwd>
#include <string>
#include <vector>

namespace prefs_tool {

// "show <store file>" prints the store as JSON; "write <json file> <store file>" writes a store file
// from JSON (replacing it atomically). Returns the exit code: 0 done, 1 usage, 2 unreadable, unknown or
// damaged input, 3 a value the store format cannot hold. Messages go to `out` and `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace prefs_tool
