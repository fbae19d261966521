// SPDX-License-Identifier: MIT
#pragma once
// Response tables: each window class lists which handler answers which command, control
// notification or private message, one row per binding, and chains to its base class's table.
//
//   const TResponseTable& TMyWin::GetResponseTable() const {
//       static const TResponseEntry entries[] = {
//           EvCommand(CM_EXIT, &TMyWin::CmExit),            // menu item or button 811
//           EvCommand(IDC_EXIT, &TMyWin::CmExit),           // button 101 (clicks are commands)
//           EvListSelChange(IDC_LIST, &TMyWin::ListSelChange),
//           EvListDblClk(IDC_LIST, &TMyWin::CmView),
//           EvEditChange(IDC_TITLE, &TMyWin::TitleChanged),
//           EvMessage(UM_PRINTRECIPE, &TMyWin::EvPrintRecipe),   // LRESULT (WPARAM, LPARAM)
//           EvCommandEnable(CM_DELETE, &TMyWin::CeDelete),        // void (TCommandEnabler&)
//       };
//       static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
//       return table;
//   }
//
// The first matching row wins, searching the class's own rows before its base's.
#include <cstddef>

#include "platform/win_constants.h"

class TWindow;

// Decides whether one command (menu item) is enabled; handed to the enabler bound to its id.
class TCommandEnabler {
public:
    explicit TCommandEnabler(unsigned id) : Id(id) {}
    unsigned GetId() const { return Id; }
    void Enable(bool enable = true) {
        Enabled = enable;
        Called = true;
    }
    bool IsEnabled() const { return Enabled; }
    bool WasCalled() const { return Called; }

private:
    unsigned Id;
    bool Enabled = true;
    bool Called = false;
};

enum class TResponseKind {
    Command,        // a menu command, or BN_CLICKED from the child control with this id
    Notify,         // a notification code from the child control with this id
    CommandEnable,  // the enabler of a command id
    Message,        // a private message (WM_USER + n) sent with SendMessage
};

using TVoidHandler = void (TWindow::*)();
using TEnableHandler = void (TWindow::*)(TCommandEnabler&);
using TMessageHandler = LRESULT (TWindow::*)(WPARAM, LPARAM);

struct TResponseEntry {
    TResponseKind Kind;
    unsigned Id;    // command id, control id or message number
    unsigned Code;  // notification code (Notify only)
    TVoidHandler Handler = nullptr;
    TEnableHandler Enabler = nullptr;
    TMessageHandler MessageHandler = nullptr;
};

class TResponseTable {
public:
    template <std::size_t N>
    TResponseTable(const TResponseTable* base, const TResponseEntry (&entries)[N])
        : Base(base), Entries(entries), Count(N) {}
    // A class that adds no rows of its own.
    explicit TResponseTable(const TResponseTable* base) : Base(base) {}

    const TResponseEntry* Find(TResponseKind kind, unsigned id, unsigned code = 0) const;

private:
    const TResponseTable* Base;
    const TResponseEntry* Entries = nullptr;
    std::size_t Count = 0;
};

template <class C>
TResponseEntry EvCommand(unsigned id, void (C::*handler)()) {
    return {TResponseKind::Command, id, 0, static_cast<TVoidHandler>(handler)};
}
template <class C>
TResponseEntry EvChildNotify(unsigned id, unsigned code, void (C::*handler)()) {
    return {TResponseKind::Notify, id, code, static_cast<TVoidHandler>(handler)};
}
template <class C>
TResponseEntry EvButtonClicked(unsigned id, void (C::*handler)()) {
    return EvChildNotify(id, BN_CLICKED, handler);
}
template <class C>
TResponseEntry EvListSelChange(unsigned id, void (C::*handler)()) {
    return EvChildNotify(id, LBN_SELCHANGE, handler);
}
template <class C>
TResponseEntry EvListDblClk(unsigned id, void (C::*handler)()) {
    return EvChildNotify(id, LBN_DBLCLK, handler);
}
template <class C>
TResponseEntry EvEditChange(unsigned id, void (C::*handler)()) {
    return EvChildNotify(id, EN_CHANGE, handler);
}
template <class C>
TResponseEntry EvCommandEnable(unsigned id, void (C::*enabler)(TCommandEnabler&)) {
    return {TResponseKind::CommandEnable, id, 0, nullptr, static_cast<TEnableHandler>(enabler)};
}
template <class C>
TResponseEntry EvMessage(unsigned message, LRESULT (C::*handler)(WPARAM, LPARAM)) {
    return {TResponseKind::Message, message, 0, nullptr, nullptr, static_cast<TMessageHandler>(handler)};
}
