// SPDX-License-Identifier: MIT
#pragma once
// Internal: how widgets find the TWindow that owns them, and the plain painted window widget.
#include <QWidget>

class TWindow;

namespace platform_detail {

// Set on every widget a TWindow makes; cleared when the widget is released.
void LinkWidget(QWidget* widget, TWindow* owner);
void UnlinkWidget(QWidget* widget);
TWindow* OwnerOf(const QWidget* widget);

// Dialog-box keyboard handling among the children of windows that use it (installed once).
void EnsureKeyboardNavigator();

// Puts the radio buttons among these children into exclusive groups split by WS_GROUP.
void GroupRadioButtons(TWindow& container);

// A plain window: fills its background and has its owner paint it; a close request goes to the
// owner's EvClose.
class WindowWidget : public QWidget {
public:
    WindowWidget(QWidget* parent, Qt::WindowFlags flags);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace platform_detail
