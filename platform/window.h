// SPDX-License-Identifier: MIT
#pragma once
// TWindow: the base of every window and control. The C++ object comes first (constructed with its
// parent and attributes); Create() then makes the Qt widget, creates the children in the order
// they were constructed and calls SetupWindow() once. Parents delete their remaining children.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_units.h"
#include "platform/response_table.h"
#include "platform/win_constants.h"

class QPainter;

// Creation attributes; positions are pixels in the parent's client area (screen for top level).
struct TWindowAttr {
    std::uint32_t Style = WS_CHILD | WS_VISIBLE;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int Id = 0;
};

// What a parent answers when a child control asks for its colours (see EvCtlColor).
struct TCtlColor {
    std::optional<QColor> TextBackground;  // behind the control's text
    std::optional<QColor> Brush;           // the control's background
};

class TWindow {
public:
    // title: Windows-1252 bytes (caption of a top-level window, text of a control); may be nullptr.
    explicit TWindow(TWindow* parent, const char* title = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;

    // Makes the widget (once), then the children, then runs SetupWindow. Returns whether it exists.
    bool Create();
    bool IsWindow() const { return !Widget.isNull(); }
    // Hides the window at once and releases its widget (and its children's); the objects remain.
    void Destroy();

    TWindow* GetParent() const { return Parent; }
    int GetId() const { return Attr.Id; }
    const std::vector<TWindow*>& GetChildren() const { return Children; }
    TWindow* ChildWithId(int id) const;

    QWidget* GetWidget() const { return Widget.data(); }
    // Where children are placed: the client area (a frame window's area below the menu bar).
    virtual QWidget* GetClientWidget() const { return Widget.data(); }

    // Runs once after the window and its children exist.
    virtual void SetupWindow() {}
    // Asked before the window closes (a dialog: when OK is pressed). true lets it close.
    virtual bool CanClose() { return true; }
    // The window system asks the window to close (close box, Alt+F4): CanClose, then Destroy.
    virtual void EvClose();

    void Show(bool show = true);
    bool IsVisible() const;
    void Enable(bool enable = true);
    bool IsEnabled() const;
    void SetFocus();
    // Raises a top-level window above the others and activates it (restoring it when minimized).
    void BringWindowToTop();
    // Whether this window is the focus widget of its top-level window (true even while that
    // window is not the active one).
    bool HasFocus() const;

    void SetCaption(const char* text);
    void SetWindowText(const char* text) { SetCaption(text); }
    // Copies at most size-1 bytes and a NUL; returns the bytes copied.
    int GetWindowText(char* buffer, int size) const;
    int GetWindowTextLength() const;

    void MoveWindow(int x, int y, int w, int h, bool repaint = false);
    QRect GetClientRect() const;
    void Invalidate(bool erase = true);
    void UpdateWindow();  // paints pending changes at once

    // Background of the window's own client area (the class brush).
    void SetBkgndColor(const QColor& colour);
    // Draws the client area; called for every paint of a plain window (not of controls).
    virtual void Paint(QPainter& dc, bool erase, const QRect& rect);
    // Asked by each child control when it is created (labels, buttons, radio buttons, list boxes,
    // dip lines). The default answers nothing, leaving the control's own colours.
    virtual TCtlColor EvCtlColor(TWindow& control);

    virtual const char* GetClassName() const { return "TWindow"; }

    // Files and folders dropped on the window from the desktop come to EvDropFiles as host paths,
    // from the message loop once the drop is over, as a command runs.
    void DragAcceptFiles(bool accept);
    bool AcceptsDroppedFiles() const { return AcceptFiles; }
    virtual void EvDropFiles(const std::vector<std::string>& paths);

    // Synchronous: runs the receiver's handler for the message and returns its result (0 when it has
    // none). WM_COMMAND: wparam the command or control id, lparam the notification code.
    LRESULT SendMessage(unsigned message, WPARAM wparam = 0, LPARAM lparam = 0);
    // A menu command or button click with this id; true when a handler ran.
    bool DispatchCommand(unsigned id);
    // A notification from the child control with this id: first a Notify row for (id, code), then
    // for BN_CLICKED a Command row for the id.
    bool DispatchNotify(unsigned id, unsigned code);
    // The rule for menu items: the enabler decides; without one, enabled when a handler exists.
    bool IsCommandEnabled(unsigned id);
    bool HasCommandHandler(unsigned id) const;

    virtual const TResponseTable& GetResponseTable() const;

    // How this window's pixel layout (its children's Attr) maps to the screen: a top-level frame
    // scales it with its font (see PixelScale); a child control uses its parent's; a dialog, whose
    // template is already in dialog units, none.
    virtual PixelScale LayoutScale() const;

    // Whether the children get the keyboard handling of a dialog box (dialogs, frames with it on).
    bool UsesDialogKeyboard() const { return DialogKeyboard; }

protected:
    // Makes this window's widget under parentWidget (nullptr for top level). The default is a plain
    // window that paints its background and calls Paint.
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // Applies style-independent attributes after CreateWidget (geometry, text, enabled, visible).
    virtual void ApplyAttributes();
    // Called when the widget is released by Destroy or by Qt; controls drop their back links.
    virtual void WidgetReleased() {}
    // Shows Title in the widget, and reads the widget's current text back (Windows-1252 bytes).
    virtual void ApplyText();
    virtual std::string CurrentText() const;
    // Keeps a connection to the widget so that it is cut when the widget is released.
    void Track(const QMetaObject::Connection& connection);
    void SetDialogKeyboard(bool on) { DialogKeyboard = on; }
    // Whether a top-level window with WS_VISIBLE shows itself at the end of Create (dialogs wait
    // for their modal run).
    virtual bool ShowsOnCreate() const { return true; }
    // Puts the children in this order (creation order and so tab order); others follow.
    void SetChildOrder(const std::vector<TWindow*>& order);

    const char* TitleBytes() const { return Title.c_str(); }
    // The class background set by SetBkgndColor, if any.
    const std::optional<QColor>& BackgroundColour() const { return Background; }
    std::string Title;  // Windows-1252 bytes

private:
    // A child's rectangle in its parent's client area, through the parent's layout scale.
    QRect PlaceInParent(int x, int y, int w, int h) const;
    void CreateChildren();
    void DetachWidget();
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);

    TWindow* Parent;
    std::vector<TWindow*> Children;
    QPointer<QWidget> Widget;
    std::optional<QColor> Background;
    std::vector<QMetaObject::Connection> Connections;
    bool SetupDone = false;
    bool DialogKeyboard = false;
    bool AcceptFiles = false;
};
