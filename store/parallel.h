// SPDX-License-Identifier: MIT
#pragma once
// Work cut into pieces that do not depend on each other, done on several threads at once.
#include <cstddef>
#include <functional>

// How many threads are worth starting for such work on this machine: some, never one per core on a
// large machine.
std::size_t WorkerThreads();

// Calls work(piece) once for every piece in 0..pieces-1, on up to `threads` threads (this one among
// them), and returns when all are done. Threads the system will not give are done without: this thread
// then does more of the pieces itself, so every piece is done whatever happens.
void ForEachPiece(std::size_t pieces, std::size_t threads, const std::function<void(std::size_t piece)>& work);
