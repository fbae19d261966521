#pragma once
// The doubly linked lists of categories and recipes share one shape: a head, a tail and a node count.
// Appending and linking at the end cost the same however long the list is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    bool Holds(const void* p) const {
        const auto* c = static_cast<const char*>(p);
        return base_ && !std::less<const char*>()(c, base_) && std::less<const char*>()(c, base_ + bytes_);
    }

private:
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

    // Links the n nodes of an empty chain's block (made in file order) in the order of a sorted list
    // control that gets their keys one at a time, each placed after every entry that compares less or
    // equal: a stable sort by `compare`, so that ties keep the order of the file.
    bool LinkSorted(Node* nodes, std::size_t n, std::string_view (*key)(const Node&),
                    int (*compare)(std::string_view, std::string_view)) {
        bool sorted = true;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && sorted && compare(key(nodes[i]), key(nodes[i - 1])) < 0) sorted = false;
            bytes += key(nodes[i]).size();
        }
        // A file in list order, the usual case, needs no sort.
        if (sorted) {
            for (std::size_t i = 0; i < n; ++i) LinkAt(&nodes[i], static_cast<int>(count));
            return true;
        }
        // The keys are sorted packed side by side, away from the nodes: a sort touches each key many
        // times, and keys spread over the nodes would miss the cache at almost every comparison.
        struct Entry {
            std::uint32_t begin, length, node;
        };
        std::string packed;
        std::vector<Entry> order;
        try {
            packed.reserve(bytes);
            order.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::string_view k = key(nodes[i]);
                order.push_back({static_cast<std::uint32_t>(packed.size()), static_cast<std::uint32_t>(k.size()),
                                 static_cast<std::uint32_t>(i)});
                packed.append(k);
            }
            std::stable_sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
                return compare(std::string_view(packed).substr(a.begin, a.length),
                               std::string_view(packed).substr(b.begin, b.length)) < 0;
            });
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (const Entry& e : order) LinkAt(&nodes[e.node], static_cast<int>(count));
        return true;
    }
};
