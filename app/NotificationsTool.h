#pragma once
#include <iosfwd>
#include <string>

namespace vornikapp {

// `vornik notifications [--data DIR]`: the local notifications the game has scheduled, one line
// each, the next delivery first ("2026-12-25T17:00:00Z  every 1440 min  [default] #3  Title — Message").
// Opens the save store as the store tool does and writes nothing to it. Returns 0, or 1 with a
// message when there is no store or the record is damaged.
int ListNotifications(const std::string& dataDirFlag, std::ostream& out, std::ostream& err);

}  // namespace vornikapp
