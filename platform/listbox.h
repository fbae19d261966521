// SPDX-License-Identifier: MIT
#pragma once
// List boxes. A sorted list (LBS_SORT) places each added string after every entry that compares
// less or equal by CompareListEntries and
// reports the 0-based position; a string that sorts last is appended without a search, so filling
// in order costs no more than filling an unsorted list. Strings inserted at a position stay there
// even in a sorted list. Selection changes made by the user reach
// the parent as LBN_SELCHANGE (also a click on the selected entry) and double clicks as LBN_DBLCLK,
// when the list has LBS_NOTIFY. Changes made by the program notify nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "store/list_order.h"

class TListBox : public TControl {
public:
    // Made by code: LBS_STANDARD (notify, sorted, border, vertical scroll bar), single selection.
    TListBox(TWindow* parent, int id, int x, int y, int w, int h);
    explicit TListBox(TWindow* parent, int resourceId);

    // The order of sorted lists: negative, zero or positive as a sorts before, with or after b.
    // Whoever must put entries in the order AddString would give them compares through this.
    static int Compare(std::string_view a, std::string_view b);

    // Sorted lists: inserted in order, the position reported. Unsorted: appended. -1 on failure.
    int AddString(const char* text);
    // Fills an empty list with `count` entries of `bytes` bytes in all, handed out one after the other
    // by `next`, in one change of the list. A sorted list must get them in its order (see Compare), the
    // order AddString one at a time would have given them. False, with the list left empty, when it is
    // not empty or cannot hold them.
    bool FillList(std::size_t count, std::size_t bytes, const std::function<std::string_view()>& next);
    // The same, the entries written in place: `write(texts, ends)` puts their bytes one after the other
    // into `texts` (room for `bytes`) and where each ends into `ends` (room for `count`), and says
    // whether it did.
    bool FillListInPlace(std::size_t count, std::size_t bytes,
                         const std::function<bool(char* texts, std::uint32_t* ends)>& write);
    // At index (-1: at the end), whatever the sort style; returns the position.
    int InsertString(const char* text, int index);
    // Returns the number of entries left, or LB_ERR for a bad index.
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    // Copies at most size-1 bytes and a NUL; returns the length copied or LB_ERR.
    int GetString(char* buffer, int size, int index) const;
    int GetStringLen(int index) const;
    // The first entry after startIndex (-1: from the top, wrapping round) that begins with text,
    // without regard to case; LB_ERR when none does.
    int FindString(const char* text, int startIndex = -1) const;

    // Single selection. SetSelIndex(-1) selects nothing; returns LB_ERR for a bad index.
    int GetSelIndex() const;
    int SetSelIndex(int index);

    // Multiple selection (LBS_MULTIPLESEL / LBS_EXTENDEDSEL).
    bool IsMultipleSel() const;
    int GetSelCount() const;
    std::vector<int> GetSelIndexes() const;             // ascending
    int GetSelIndexes(int* indexes, int maxCount) const;  // returns how many were stored
    bool GetSel(int index) const;
    int SetSel(int index, bool select);                 // index -1: every entry
    int SetSelItemRange(bool select, int first, int last);

    // Tab stops for entries like "a\tb", in dialog units of the list's own font (LBS_USETABSTOPS is
    // implied). Without any, tabs stop every 32 dialog units.
    bool SetTabStops(int count, const int* tabs);
    // Columns of the entries (split at tabs) start at these x positions of the parent's client area,
    // as headings above the list stand; a column whose text runs on pushes the next one along.
    void AlignColumns(const std::vector<int>& starts);

    const char* GetClassName() const override { return "TListBox"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyCtlColor(const TCtlColor& colours) override;
    void ApplyText() override {}
    std::string CurrentText() const override { return {}; }
};
