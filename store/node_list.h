// SPDX-License-Identifier: MIT
#pragma once
// The doubly linked lists of categories and recipes share one shape: a head, a tail and a node count.
// Appending and linking at the end cost the same however long the list is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/parallel.h"

// The nodes of a list read from a file in one go share one block of memory: one allocation instead of
// one per node, and the whole block goes back to the system when the list is released. Nodes made later
// (by the commands) come from the heap as before, so the chain tells the two kinds apart.
class NodeBlock {
public:
    NodeBlock() = default;
    NodeBlock(const NodeBlock&) = delete;
    NodeBlock& operator=(const NodeBlock&) = delete;
    NodeBlock(NodeBlock&& other) noexcept { *this = std::move(other); }
    NodeBlock& operator=(NodeBlock&& other) noexcept {
        if (this != &other) {
            Release();
            std::swap(base_, other.base_);
            std::swap(bytes_, other.bytes_);
        }
        return *this;
    }
    ~NodeBlock() { Release(); }

    // Room for n objects of `size` bytes, zero-filled; false (and no block) when memory is exhausted.
    bool Allocate(std::size_t n, std::size_t size);
    void Release();
    void* Base() const { return base_; }
    std::size_t Bytes() const { return bytes_; }
    bool Holds(const void* p) const {
        const auto* c = static_cast<const char*>(p);
        return base_ && !std::less<const char*>()(c, base_) && std::less<const char*>()(c, base_ + bytes_);
    }

private:
    bool AllocateSmallPages(std::size_t bytes);

    char* base_ = nullptr;
    std::size_t bytes_ = 0;
};

template <typename Node>
struct NodeChain {
    Node*& head;
    Node*& tail;
    std::uint32_t& count;
    NodeBlock* block = nullptr;  // where a list read in one go keeps its nodes, if it has one

    // The node at `position`, walking from the nearer end; a negative position gives the head.
    Node* At(int position) const {
        if (position <= 0 || !head) return head;
        auto p = static_cast<std::uint32_t>(position);
        if (p >= count) return nullptr;
        if (p > count / 2) {
            Node* n = tail;
            for (std::uint32_t i = count - 1; i > p; --i) n = n->Prev;
            return n;
        }
        Node* n = head;
        for (std::uint32_t i = 0; i < p; ++i) n = n->Next;
        return n;
    }

    int PositionOf(const Node* node) const {
        int i = 0;
        for (Node* n = head; n; n = n->Next, ++i)
            if (n == node) return i;
        return -1;
    }

    // Links a free node so that it becomes node number `position` (0..count).
    void LinkAt(Node* node, int position) {
        node->Next = node->Prev = nullptr;
        if (position <= 0 || !head) {
            node->Next = head;
            if (head) head->Prev = node;
            head = node;
            if (!tail) tail = node;
        } else if (static_cast<std::uint32_t>(position) >= count) {
            node->Prev = tail;
            tail->Next = node;
            tail = node;
        } else {
            Node* before = At(position - 1);
            node->Prev = before;
            node->Next = before->Next;
            if (before->Next) before->Next->Prev = node;
            before->Next = node;
        }
        ++count;
    }

    void Unlink(Node* node) {
        if (node->Prev) node->Prev->Next = node->Next; else head = node->Next;
        if (node->Next) node->Next->Prev = node->Prev; else tail = node->Prev;
        node->Next = node->Prev = nullptr;
        --count;
    }

    Node* Insert(int position) {
        Node* node = new (std::nothrow) Node();
        if (node) LinkAt(node, position);
        return node;
    }

    // Releases a node that is no longer linked.
    void Free(Node* node) {
        if (!block || !block->Holds(node)) delete node;
    }

    void ReleaseAll() {
        while (head) {
            Node* next = head->Next;
            Free(head);
            head = next;
        }
        tail = nullptr;
        count = 0;
        if (block) block->Release();
    }

    // The lengths of the nodes' keys and whether they are in order, found piece by piece: the pieces
    // can be measured on several threads at once (by whoever reads the nodes, as each piece arrives).
    class Keys {
    public:
        static constexpr std::size_t kPiece = 8192;

        // Room for the keys of n nodes; false when memory is exhausted.
        bool Allocate(std::size_t n) {
            try {
                lengths_.resize(n);
                pieces_.resize((n + kPiece - 1) / kPiece);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        }
        // Measures the keys of nodes k*kPiece up to `end` (at most the piece's last) and checks their
        // order among themselves.
        void MeasurePiece(const Node* nodes, std::size_t k, std::size_t end, const char* (*key)(const Node&),
                          int (*compare)(std::string_view, std::string_view)) {
            Piece& piece = pieces_[k];
            piece.Bytes = 0;
            piece.InOrder = true;
            const std::size_t first = k * kPiece;
            for (std::size_t i = first; i < end; ++i) {
                lengths_[i] = static_cast<std::uint32_t>(std::strlen(key(nodes[i])));
                piece.Bytes += lengths_[i];
                if (i > first && piece.InOrder && compare(View(nodes, i, key), View(nodes, i - 1, key)) < 0)
                    piece.InOrder = false;
            }
        }
        // Copies the keys of nodes 0..n-1, as measured, one after the other into `texts` and where each
        // ends into `ends`, piece by piece on several threads; false when they take more than `room`.
        bool WriteKeys(const Node* nodes, std::size_t n, const char* (*key)(const Node&), std::size_t room,
                       char* texts, std::uint32_t* ends) const {
            std::vector<std::size_t> starts;
            try {
                starts.resize((n + kPiece - 1) / kPiece);
            } catch (const std::bad_alloc&) {
                return false;
            }
            std::size_t at = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (i % kPiece == 0) starts[i / kPiece] = at;
                at += lengths_[i];
            }
            if (at > room) return false;
            ForEachRun(n, kPiece, WorkerThreads(), [&](std::size_t k, std::size_t first, std::size_t end) {
                std::size_t to = starts[k];
                for (std::size_t i = first; i < end; ++i) {
                    std::memcpy(texts + to, key(nodes[i]), lengths_[i]);
                    ends[i] = static_cast<std::uint32_t>(to += lengths_[i]);
                }
            });
            return true;
        }

    private:
        friend struct NodeChain;
        struct Piece {
            std::size_t Bytes = 0;
            bool InOrder = true;
        };
        std::string_view View(const Node* nodes, std::size_t i, const char* (*key)(const Node&)) const {
            return {key(nodes[i]), lengths_[i]};
        }
        std::vector<std::uint32_t> lengths_;
        std::vector<Piece> pieces_;
    };

    // Links the n nodes of an empty chain's block (made in file order) in the order of a sorted list
    // control that gets their keys one at a time, each placed after every entry that compares less or
    // equal: a stable sort by `compare` of the NUL-terminated keys, so that ties keep the order of the
    // file. The nodes are moved within the block into that order, so that walking the list walks
    // memory. `keys` receives the keys' lengths in list order, `bytes` the length of all together.
    bool LinkSorted(Node* nodes, std::size_t n, const char* (*key)(const Node&),
                    int (*compare)(std::string_view, std::string_view), Keys& keys, std::size_t& bytes) {
        if (!keys.Allocate(n)) return false;
        ForEachRun(n, Keys::kPiece, WorkerThreads(), [&](std::size_t k, std::size_t, std::size_t end) {
            keys.MeasurePiece(nodes, k, end, key, compare);
        });
        return LinkMeasured(nodes, n, key, compare, keys, bytes);
    }

    // The same for nodes whose every piece of keys is measured already; afterwards `keys` gives the
    // lengths in list order.
    bool LinkMeasured(Node* nodes, std::size_t n, const char* (*key)(const Node&),
                      int (*compare)(std::string_view, std::string_view), Keys& keys, std::size_t& bytes) {
        bytes = 0;
        bool sorted = true;
        for (std::size_t k = 0; k * Keys::kPiece < n; ++k) {
            bytes += keys.pieces_[k].Bytes;
            const std::size_t first = k * Keys::kPiece;
            sorted = sorted && keys.pieces_[k].InOrder &&
                     (k == 0 || compare(keys.View(nodes, first, key), keys.View(nodes, first - 1, key)) >= 0);
        }
        // A file in list order, the usual case, needs no sort.
        if (!sorted && !SortBlock(nodes, n, key, compare, keys.lengths_, bytes)) return false;
        AppendInBlockOrder(nodes, n);
        return true;
    }

    // Appends nodes[0..n-1], as many LinkAt(node, count) one after the other would: each node's links
    // are its neighbours in the block, set piece by piece on several threads (one thread walking a
    // large block touches every node's memory after the threads that read them).
    void AppendInBlockOrder(Node* nodes, std::size_t n) {
        if (n == 0) return;
        ForEachRun(n, Keys::kPiece, WorkerThreads(), [&](std::size_t, std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                nodes[i].Prev = i == 0 ? nullptr : &nodes[i - 1];
                nodes[i].Next = i + 1 == n ? nullptr : &nodes[i + 1];
            }
        });
        nodes[0].Prev = tail;
        if (tail)
            tail->Next = &nodes[0];
        else
            head = &nodes[0];
        tail = &nodes[n - 1];
        count += static_cast<std::uint32_t>(n);
    }

private:
    struct Entry {
        std::uint64_t prefix;  // the first bytes' ranks, most significant first (fast sort only)
        std::uint32_t begin;   // where the key's ranks stand in the packed ranks (fast sort only)
        std::uint32_t node;
    };

    // Puts the nodes of the block in the order of a stable sort of their keys by `compare`.
    //
    // Comparing through `compare` about n log n times is most of the time of loading a shuffled index.
    // So the order is first found by a cheap stand-in: each byte's rank among the 255 one-byte keys, as
    // `compare` itself ranks them, grouped into the letters of a first level where the comparison has
    // one; the keys compared letter by letter (the first eight packed into one number), then rank by
    // rank. For a comparison that orders keys character by character, at one level or first by letters
    // and then by their finer differences (as the list box's does), the two orders agree. Whatever the comparison, the result is then checked with `compare` itself, pair
    // by pair: sorted, and ties in file order, it is the one order a stable sort gives. Should it not be,
    // the keys are sorted by `compare` alone. The keys' lengths move with their nodes.
    static bool SortBlock(Node* nodes, std::size_t n, const char* (*key)(const Node&),
                          int (*compare)(std::string_view, std::string_view), std::vector<std::uint32_t>& lengths,
                          std::size_t bytes) {
        std::vector<Entry> order;
        try {
            order.reserve(n);
            SortByRanks(nodes, n, key, compare, lengths, bytes, order);
            // The check walks the nodes in their new order, all over the block: the keys ahead are
            // asked for early, or nearly every comparison would wait for memory. Pieces of the order
            // are checked on several threads, each from the pair that joins it to the piece before.
            constexpr std::size_t kAhead = 16;
            const std::size_t pieces = (n + Keys::kPiece - 1) / Keys::kPiece;
            std::vector<char> pieceAgrees(pieces, 1);
            ForEachRun(n, Keys::kPiece, WorkerThreads(), [&](std::size_t piece, std::size_t first, std::size_t end) {
                bool agrees = true;
                for (std::size_t k = std::max<std::size_t>(1, first); k < end && agrees; ++k) {
                    if (k + kAhead < end) __builtin_prefetch(key(nodes[order[k + kAhead].node]));
                    const std::uint32_t a = order[k - 1].node, b = order[k].node;
                    const int c = compare({key(nodes[a]), lengths[a]}, {key(nodes[b]), lengths[b]});
                    agrees = c < 0 || (c == 0 && a < b);
                }
                pieceAgrees[piece] = agrees;
            });
            const bool agrees = std::all_of(pieceAgrees.begin(), pieceAgrees.end(), [](char a) { return a != 0; });
            if (!agrees) SortByCompare(nodes, n, key, compare, lengths, bytes, order);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Node k of the list is the node order[k].node of the file: moved in place, cycle by cycle; a
        // place that got its node points to itself.
        for (std::size_t start = 0; start < n; ++start) {
            if (order[start].node == start) continue;
            Node held = nodes[start];
            const std::uint32_t heldLength = lengths[start];
            std::size_t at = start;
            for (;;) {
                const std::size_t from = order[at].node;
                order[at].node = static_cast<std::uint32_t>(at);
                if (from == start) {
                    nodes[at] = held;
                    lengths[at] = heldLength;
                    break;
                }
                nodes[at] = nodes[from];
                lengths[at] = lengths[from];
                at = from;
            }
        }
        return true;
    }

    static void SortByRanks(Node* nodes, std::size_t n, const char* (*key)(const Node&),
                            int (*compare)(std::string_view, std::string_view),
                            const std::vector<std::uint32_t>& lengths, std::size_t bytes, std::vector<Entry>& order) {
        // Rank 0 stands for "no more bytes", so that a key sorts before the longer keys it begins.
        unsigned char rank[256] = {};
        unsigned char bytesByRank[255];
        for (int b = 1; b < 256; ++b) bytesByRank[b - 1] = static_cast<unsigned char>(b);
        auto one = [](const unsigned char& c) { return std::string_view(reinterpret_cast<const char*>(&c), 1); };
        std::stable_sort(std::begin(bytesByRank), std::end(bytesByRank),
                         [&](const unsigned char& x, const unsigned char& y) { return compare(one(x), one(y)) < 0; });
        unsigned char next = 1;
        for (int i = 0; i < 255; ++i) {
            if (i > 0 && compare(one(bytesByRank[i - 1]), one(bytesByRank[i])) != 0) ++next;
            rank[bytesByRank[i]] = next;
        }
        // A comparison may look at the whole key by a first weight before its characters' finer
        // differences (the list box's: letters first, accents only between keys of the same letters).
        // Two neighbouring ranks weigh alike at the first level when a later character outweighs them:
        // x followed by the last byte sorts after y followed by the first. Such runs of ranks make one
        // letter of the first level; a comparison of one level has a letter per rank.
        unsigned char letter[256] = {};
        const char first = static_cast<char>(bytesByRank[0]), last = static_cast<char>(bytesByRank[254]);
        unsigned char nextLetter = 1;
        for (int i = 0; i < 255; ++i) {
            const unsigned char x = bytesByRank[i > 0 ? i - 1 : 0], y = bytesByRank[i];
            if (i > 0 && rank[x] != rank[y]) {
                const char xLast[2] = {static_cast<char>(x), last}, yFirst[2] = {static_cast<char>(y), first};
                if (compare({xLast, 2}, {yFirst, 2}) <= 0) ++nextLetter;
            }
            letter[y] = nextLetter;
        }
        // Every key as its letters, side by side away from the nodes: compared with memcmp, and a sort
        // touches each key many times. Keys of the same letters (rare) are told apart by their ranks.
        std::string letters;
        letters.resize(bytes);
        constexpr std::size_t kPrefix = sizeof(std::uint64_t);
        order.resize(n);
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            order[i].begin = at;
            at += lengths[i];
        }
        ForEachRun(n, Keys::kPiece, WorkerThreads(), [&](std::size_t, std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                const auto* text = reinterpret_cast<const unsigned char*>(key(nodes[i]));
                std::uint64_t prefix = 0;
                char* out = letters.data() + order[i].begin;
                for (std::uint32_t j = 0; j < lengths[i]; ++j) {
                    out[j] = static_cast<char>(letter[text[j]]);
                    if (j < kPrefix) prefix |= std::uint64_t{letter[text[j]]} << (8 * (kPrefix - 1 - j));
                }
                order[i].prefix = prefix;
                order[i].node = static_cast<std::uint32_t>(i);
            }
        });
        auto byRanks = [&](const Entry& x, const Entry& y) {
            const auto* a = reinterpret_cast<const unsigned char*>(key(nodes[x.node]));
            const auto* b = reinterpret_cast<const unsigned char*>(key(nodes[y.node]));
            const std::uint32_t lx = lengths[x.node], ly = lengths[y.node];
            for (std::uint32_t j = 0; j < std::min(lx, ly); ++j)
                if (rank[a[j]] != rank[b[j]]) return rank[a[j]] < rank[b[j]];
            return lx < ly;
        };
        StableSortInParallel(order, [&](const Entry& x, const Entry& y) {
            if (x.prefix != y.prefix) return x.prefix < y.prefix;
            // Equal letters so far: keys no longer than the prefix are equal up to their lengths.
            const std::uint32_t lx = lengths[x.node], ly = lengths[y.node];
            if (lx <= kPrefix || ly <= kPrefix) return lx != ly ? lx < ly : byRanks(x, y);
            const int c = std::memcmp(letters.data() + x.begin + kPrefix, letters.data() + y.begin + kPrefix,
                                      std::min(lx, ly) - kPrefix);
            if (c != 0) return c < 0;
            return lx != ly ? lx < ly : byRanks(x, y);
        });
    }

    // The keys are sorted packed side by side, away from the nodes: a sort touches each key many
    // times, and keys spread over the nodes would miss the cache at almost every comparison.
    static void SortByCompare(Node* nodes, std::size_t n, const char* (*key)(const Node&),
                              int (*compare)(std::string_view, std::string_view),
                              const std::vector<std::uint32_t>& lengths, std::size_t bytes, std::vector<Entry>& order) {
        std::string packed;
        packed.reserve(bytes);
        std::vector<std::uint32_t> begin(n);
        for (std::size_t i = 0; i < n; ++i) {
            begin[i] = static_cast<std::uint32_t>(packed.size());
            packed.append(key(nodes[i]), lengths[i]);
        }
        order.clear();
        for (std::size_t i = 0; i < n; ++i) order.push_back({0, 0, static_cast<std::uint32_t>(i)});
        const std::string_view all(packed);
        StableSortInParallel(order, [&](const Entry& x, const Entry& y) {
            return compare(all.substr(begin[x.node], lengths[x.node]), all.substr(begin[y.node], lengths[y.node])) < 0;
        });
    }

public:
};
