// SPDX-License-Identifier: MIT
#include "search/search_hit.h"

#include <new>

SearchHit* SearchHitList = nullptr;

namespace {
// The last hit, so that appending costs the same however many hits there are.
SearchHit* Tail = nullptr;
}  // namespace

SearchHit* AppendSearchHit() {
    auto* hit = new (std::nothrow) SearchHit{};
    if (hit == nullptr) return nullptr;
    if (SearchHitList == nullptr) {
        SearchHitList = hit;
    } else {
        // The tail is only trusted while it still belongs to the list.
        if (Tail == nullptr || Tail->Next != nullptr) {
            Tail = SearchHitList;
            while (Tail->Next != nullptr) Tail = Tail->Next;
        }
        Tail->Next = hit;
    }
    Tail = hit;
    return hit;
}

void FreeSearchHits() {
    SearchHit* hit = SearchHitList;
    while (hit != nullptr) {
        SearchHit* next = hit->Next;
        delete hit;
        hit = next;
    }
    SearchHitList = nullptr;
    Tail = nullptr;
}

SearchHit* GetSearchHit(int position) {
    if (position < 0) return nullptr;
    SearchHit* hit = SearchHitList;
    for (int i = 0; hit != nullptr && i < position; ++i) hit = hit->Next;
    return hit;
}
