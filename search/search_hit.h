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
