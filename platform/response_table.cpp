// SPDX-License-Identifier: MIT
#include "platform/response_table.h"

// Walks the Base chain in a loop and returns a pointer into the matching table's rows, or null;
// the code counts only for Notify rows.
const TResponseEntry* TResponseTable::Find(TResponseKind kind, unsigned id, unsigned code) const {
    for (const TResponseTable* table = this; table != nullptr; table = table->Base) {
        for (std::size_t i = 0; i < table->Count; ++i) {
            const TResponseEntry& e = table->Entries[i];
            if (e.Kind == kind && e.Id == id && (kind != TResponseKind::Notify || e.Code == code))
                return &e;
        }
    }
    return nullptr;
}
