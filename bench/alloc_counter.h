// SPDX-License-Identifier: MIT
#pragma once
// Counts the bytes handed out by operator new in this program (the store's nodes and buffers go
// through it), with a high-water mark that can be reset, for the peak of a single operation.
#include <cstddef>

std::size_t NewBytesInUse();
std::size_t NewBytesPeak();
// Starts a new high-water mark at the bytes in use now.
void ResetNewBytesPeak();
