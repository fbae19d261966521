// SPDX-License-Identifier: MIT
#pragma once
// The doubly linked lists of categories and recipes share one shape: a head, a tail and a node count.
// Appending and linking at the end cost the same however long the list is.
#include <cstdint>
#include <new>

template <typename Node>
struct NodeChain {
    Node*& head;
    Node*& tail;
    std::uint32_t& count;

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

    void ReleaseAll() {
        while (head) {
            Node* next = head->Next;
            delete head;
            head = next;
        }
        tail = nullptr;
        count = 0;
    }
};
