// SPDX-License-Identifier: MIT
#pragma once
// One search result: copies of everything needed to find the recipe's texts, so a hit does not depend
// on which category is current.
#include <cstdint>

#include "store/limits.h"

struct SearchHit {
    char CategoryName[kNameFieldSize];
    char DataFile[kFileNameFieldSize];
    char Title[kNameFieldSize];
    std::uint32_t TextOffset;
    std::uint16_t IngredientsLen;
    std::uint16_t DirectionsLen;
    SearchHit* Next;
};

// The hits of the search command that is running, in the order found; null outside a search.
extern SearchHit* SearchHitList;

// A zero-filled hit linked behind the last one (or made the head); null when memory is exhausted.
SearchHit* AppendSearchHit();
// Releases every hit and leaves SearchHitList null.
void FreeSearchHits();
// The hit at `position` (0-based, in list order), or null past the end.
SearchHit* GetSearchHit(int position);
