#pragma once
// `drovask save export | import FILE|- | decode`: the stored record as Base64, a record stored from a file
// or standard input after a full check (the previous record kept as a backup), or the stored record as
// indented JSON. The program's store must be open (eng::Storage::Instance) and an engine running, for
// the catalogue the checks use.
#include <iosfwd>
#include <string>
#include <vector>

/// Exit codes: 0 done, 1 nothing stored (export, decode), 2 refused (bad record, bad arguments; nothing
/// changed), 3 the store failed.
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);
