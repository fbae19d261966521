// SPDX-License-Identifier: MIT
#include "platform/top_level.h"
#include "platform/frame_window.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/ansi.h"
#include "platform/face_palette.h"
#include "platform/widget_link.h"

using namespace platform_detail;

namespace {

// The top level of a frame: a close request goes to the owner, which decides.
class FrameWidget : public QWidget {
public:
    FrameWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // Refused before the owner is asked, so Qt does not hide the window by itself; whether it
        // closes is left to EvClose, and with no owner linked it stays open.
        event->ignore();
        TBusyScope busy;
        if (TWindow* owner = OwnerOf(this))
            owner->EvClose();
    }
};

Qt::WindowFlags FlagsFor(std::uint32_t style) {
    // CustomizeWindowHint turns off Qt's default title bar buttons, so that a style bit missing
    // here means a button missing on the window.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

TFrameWindow::TFrameWindow(TWindow* parent, const char* title) : TWindow(parent, title) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
}

TFrameWindow::~TFrameWindow() = default;

void TFrameWindow::AssignMenu(const TMenuData& menu) {
    Menu = menu;
    // Without a bar yet the menu is only stored, and CreateWidget builds it.
    if (MenuBar)
        BuildMenu();
}

void TFrameWindow::EnableKBHandler() { SetDialogKeyboard(true); }

void TFrameWindow::SetIcon(const QIcon& icon) {
    Icon = icon;
    if (QWidget* widget = GetWidget())
        widget->setWindowIcon(icon);
}

QWidget* TFrameWindow::CreateWidget(QWidget* parentWidget) {
    // A child frame is a single plain widget that serves as its own client; it gets no MenuBar,
    // and without one the menu methods do nothing.
    if ((Attr.Style & WS_CHILD) && parentWidget != nullptr) {
        auto* widget = new WindowWidget(parentWidget, Qt::Widget);
        Client = widget;
        return widget;
    }
    // Owned by the parent's window but a window of its own.
    auto* frame = new FrameWidget(parentWidget ? parentWidget->window() : nullptr, FlagsFor(Attr.Style));
    frame->setFont(ProgramFont());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(frame);
    layout->setMenuBar(MenuBar);
    auto* client = new WindowWidget(frame, Qt::Widget);
    // Both widgets belong to this frame; the link made here for the client is undone in
    // WidgetReleased.
    LinkWidget(client, this);
    layout->addWidget(client, 1);
    Client = client;
    // Must follow the assignment of MenuBar, since BuildMenu returns at once without one.
    BuildMenu();
    return frame;
}

void TFrameWindow::ApplyAttributes() {
    TWindow::ApplyAttributes();
    QWidget* widget = GetWidget();
    if (!widget->isWindow())
        return;
    if (!Icon.isNull())
        widget->setWindowIcon(Icon);
    const PixelScale scale = LayoutScale();
    // Attr holds design pixels: at a font base of 7 against 6, a width of 300 becomes 300 * 7 / 6
    // = 350. Without WS_THICKFRAME the size is fixed; a zero or negative side leaves the size
    // alone.
    if (Attr.W > 0 && Attr.H > 0) {
        const QSize size(scale.X(Attr.W), scale.Y(Attr.H));
        if (!(Attr.Style & WS_THICKFRAME))
            widget->setFixedSize(size);
        else
            widget->resize(size);
    }
    if (MenuBar)
        StyleMenu(MenuBar.data());
}

PixelScale TFrameWindow::LayoutScale() const {
    if (Attr.Style & WS_CHILD)
        return TWindow::LayoutScale();
    // The window's own font counts once it exists, so a program font replaced later does not
    // change its scale.
    const QWidget* widget = GetWidget();
    return PixelScaleFor(widget != nullptr ? widget->font() : ProgramFont());
}

void TFrameWindow::StyleMenu(QWidget* menu) const {
    menu->setFont(ProgramFont());
    if (BackgroundColour())
        SetFace(menu, *BackgroundColour());
}

QWidget* TFrameWindow::GetClientWidget() const { return Client.data(); }

void TFrameWindow::WidgetReleased() {
    // Unlinking needs the widget, so it comes before the pointer is cleared.
    if (Client)
        UnlinkWidget(Client.data());
    Client = nullptr;
    MenuBar = nullptr;
}

QMenuBar* TFrameWindow::GetMenuBar() const { return MenuBar.data(); }

void TFrameWindow::BuildMenu() {
    if (!MenuBar)
        return;
    MenuBar->clear();
    MenuBar->setVisible(!Menu.empty());
    for (const TMenuPopup& popupData : Menu) {
        QMenu* popup = MenuBar->addMenu(ansi::ToQString(popupData.Text));
        StyleMenu(popup);
        // Enabled states are asked for again each time the popup opens.
        Track(QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] { UpdatePopup(popup); }));
        for (const TMenuItem& item : popupData.Items) {
            if (item.Text == nullptr) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(ansi::ToQString(item.Text));
            action->setData(item.CommandId);
            // The handler keeps its own copy of the id, as it outlives this loop.
            const unsigned id = item.CommandId;
            Track(QObject::connect(action, &QAction::triggered, action, [this, id] { DispatchCommand(id); }));
        }
    }
}

void TFrameWindow::UpdatePopup(QMenu* popup) {
    for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().isValid())
            action->setEnabled(IsCommandEnabled(action->data().toUInt()));
}

void TFrameWindow::UpdateMenuItems() {
    if (!MenuBar)
        return;
    for (QAction* top : MenuBar->actions())
        if (QMenu* popup = top->menu())
            UpdatePopup(popup);
}

QAction* TFrameWindow::FindMenuItem(unsigned commandId) const {
    if (!MenuBar)
        return nullptr;
    // Looks one level deep and returns the first match. The isValid test keeps an item without
    // data, such as a separator, from passing as id 0, which toUInt would give for it.
    for (QAction* top : MenuBar->actions())
        if (QMenu* popup = top->menu())
            for (QAction* action : popup->actions())
                if (action->data().isValid() && action->data().toUInt() == commandId)
                    return action;
    return nullptr;
}
