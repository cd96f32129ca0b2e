#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vornikapp {

// `vornik store ...`: reads and edits the save store by raw store key (with its version suffix, "LEVEL1").
// `args` are the words after "store"; `--data DIR` may appear anywhere among them.
//   list                                  one "KEY<TAB>kind<TAB>value" line per key, sorted
//   get KEY                               the value alone on one line
//   set KEY VALUE [--int|--float|--string]
//   delete KEY
//   export FILE                           every key as JSON
//   import FILE                           keys from such a JSON file, all or nothing
// Returns the exit code: 0 done, 1 the operation failed (missing key, unreadable file, store error),
// 2 bad usage (unknown word, missing argument, a value that is not valid for its kind).
// set, delete and import refuse to run while a game (or another edit) holds the data folder: the game
// would not see the changes and would overwrite them. list, get and export read a running game's save.
int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vornikapp
