// SPDX-License-Identifier: MIT
#pragma once
// TFrameWindow: a top-level window with an optional menu bar; its child controls sit at pixel
// coordinates in the client area below the menu bar. Each time a popup opens, every item is enabled
// by the rule of IsCommandEnabled (enabler, else "has a handler"). Without WS_THICKFRAME the window
// keeps its size; without WS_MAXIMIZEBOX it has no maximize button. With WS_CHILD in Attr.Style it
// is made as a plain child window instead (no menu, no frame).
#include <QIcon>

#include "platform/menu.h"
#include "platform/window.h"

class QAction;
class QMenu;
class QMenuBar;

class TFrameWindow : public TWindow {
public:
    // Default style WS_OVERLAPPEDWINDOW | WS_VISIBLE. Attr.W/H are the window's size with the menu
    // bar (the window manager adds its title bar and border).
    TFrameWindow(TWindow* parent, const char* title);
    ~TFrameWindow() override;

    void AssignMenu(const TMenuData& menu);
    // Keyboard handling as in a dialog box: Tab / Shift+Tab move among the controls, arrow keys
    // move within a group from buttons, Enter presses the focused button, Alt + the underlined
    // letter presses a button.
    void EnableKBHandler();
    bool KBHandlerEnabled() const { return UsesDialogKeyboard(); }
    void SetIcon(const QIcon& icon);

    QMenuBar* GetMenuBar() const;
    QAction* FindMenuItem(unsigned commandId) const;
    // Runs the enablers of every item now (what opening each popup does).
    void UpdateMenuItems();

    QWidget* GetClientWidget() const override;
    const char* GetClassName() const override { return "TFrameWindow"; }
    // A top-level frame draws in the program's font and scales its pixel layout with it.
    PixelScale LayoutScale() const override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyAttributes() override;
    void WidgetReleased() override;

private:
    void BuildMenu();
    void UpdatePopup(QMenu* popup);
    // The menu bar and its popups in the window's own colours and font, whatever the desktop's.
    void StyleMenu(QWidget* menu) const;

    TMenuData Menu;
    QIcon Icon;
    QPointer<QWidget> Client;
    QPointer<QMenuBar> MenuBar;
};
