// SPDX-License-Identifier: MIT
#include "bench/list_order.h"

#include "platform/ansi.h"

// Decoded to Unicode before folding, so that accented letters fold too.
QString ListSortKey(const std::string& cp1252) { return ansi::ToQString(cp1252).toCaseFolded(); }
