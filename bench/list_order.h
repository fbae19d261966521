// SPDX-License-Identifier: MIT
#pragma once
// The order of the sorted list boxes (case folded, then code point by code point), so that the
// generated files are in display order and every loaded title lands at the end of its list.
#include <QString>
#include <string>

QString ListSortKey(const std::string& cp1252);
