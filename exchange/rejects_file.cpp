// SPDX-License-Identifier: MIT
#include "exchange/rejects_file.h"

namespace exchange {

// Puts the reason line before the recipe's verbatim bytes, adding CR LF after them when they are
// empty or lack a final CR or LF.
std::string RejectEntry(const std::string& path, const SourceRecipe& r, const std::string& reason) {
    std::string out = "Rejected from " + path + ": " + reason + "\r\n";
    out += r.verbatim;
    if (r.verbatim.empty() || (r.verbatim.back() != '\n' && r.verbatim.back() != '\r')) out += "\r\n";
    out += "\r\n";
    return out;
}

} // namespace exchange
