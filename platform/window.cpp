// SPDX-License-Identifier: MIT
#include "platform/window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/face_palette.h"
#include "platform/ansi.h"
#include "platform/top_level.h"
#include "platform/widget_link.h"

namespace platform_detail {

namespace {
// Gives each TWindow a Qt widget that can go away while the object stays. Create makes the widget,
// stores the owner's address in a dynamic property and then creates the children; the widget's
// paint, close and drop events find the owner through that property and call it. DetachWidget cuts
// the link before Destroy or the destructor deletes the widget, so late events find no owner.
// Setters such as Show and MoveWindow record their value first and touch the widget only if there
// is one. Commands, notifications and messages are looked up in the window's response table.
constexpr const char* kOwnerProperty = "zestoryOwner";
}

void LinkWidget(QWidget* widget, TWindow* owner) {
    widget->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(owner)));
}

// An invalid QVariant removes a dynamic property, so OwnerOf then reads back an invalid value and
// answers nullptr.
void UnlinkWidget(QWidget* widget) { widget->setProperty(kOwnerProperty, QVariant()); }

TWindow* OwnerOf(const QWidget* widget) {
    if (widget == nullptr)
        return nullptr;
    const QVariant v = widget->property(kOwnerProperty);
    return v.isValid() ? reinterpret_cast<TWindow*>(v.value<quintptr>()) : nullptr;
}

WindowWidget::WindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void WindowWidget::paintEvent(QPaintEvent* event) {
    TWindow* owner = OwnerOf(this);
    // A destroyed window's widget lives on until its deferred deletion; a paint in that time has
    // no owner and draws nothing.
    if (owner == nullptr)
        return;
    QPainter painter(this);
    owner->Paint(painter, true, event->rect());
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();  // the owner decides, and destroys the window itself when it agrees
    TBusyScope busy;
    if (TWindow* owner = OwnerOf(this))
        owner->EvClose();
}

namespace {

// The local files a drag carries; none when it carries anything else as well.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        // encodeName gives the bytes the file system uses, which need not be the Windows-1252 of
        // titles and captions.
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

bool TakesDrop(const QWidget* widget, const QMimeData* data) {
    const TWindow* owner = OwnerOf(widget);
    return owner != nullptr && owner->AcceptsDroppedFiles() && !DroppedFiles(data).empty();
}

}  // namespace

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrop(this, event->mimeData())) event->acceptProposedAction();
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (TakesDrop(this, event->mimeData())) event->acceptProposedAction();
}

void WindowWidget::dropEvent(QDropEvent* event) {
    if (!TakesDrop(this, event->mimeData())) return;
    // Taken out now because the mime data belongs to the drag and may be gone when the timer
    // fires.
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    event->acceptProposedAction();
    // The drag's source waits for the drop to be answered: the command runs after it, not inside it.
    QPointer<WindowWidget> self(this);
    QTimer::singleShot(0, this, [self, paths] {
        // Everything is asked again here: between the drop and this call the widget may have been
        // released, shutdown requested or file drops turned off.
        TWindow* owner = self ? OwnerOf(self) : nullptr;
        if (owner == nullptr || ShutdownRequested() || !owner->AcceptsDroppedFiles()) return;
        TBusyScope busy;
        owner->EvDropFiles(paths);
    });
}

}  // namespace platform_detail

using namespace platform_detail;

void TWindow::DragAcceptFiles(bool accept) {
    AcceptFiles = accept;
    if (QWidget* client = GetClientWidget()) client->setAcceptDrops(accept);
}

void TWindow::EvDropFiles(const std::vector<std::string>&) {}

TWindow::TWindow(TWindow* parent, const char* title) : Title(title ? title : ""), Parent(parent) {
    if (Parent != nullptr)
        Parent->AddChild(this);
}

TWindow::~TWindow() {
    // Not a range loop: each child's destructor removes it from Children, which shrinks the vector
    // until the loop ends.
    while (!Children.empty())
        delete Children.back();  // each child unlinks itself
    // Kept in a local because DetachWidget clears Widget. In a destructor that call reaches
    // TWindow's own WidgetReleased, not an override, as the derived part is already gone.
    QWidget* widget = Widget.data();
    DetachWidget();
    delete widget;
    if (Parent != nullptr)
        Parent->RemoveChild(this);
}

void TWindow::AddChild(TWindow* child) { Children.push_back(child); }

void TWindow::RemoveChild(TWindow* child) {
    Children.erase(std::remove(Children.begin(), Children.end(), child), Children.end());
}

// Looks at direct children only; when two share an id, the first in child order is returned.
TWindow* TWindow::ChildWithId(int id) const {
    for (TWindow* child : Children)
        if (child->Attr.Id == id)
            return child;
    return nullptr;
}

bool TWindow::Create() {
    if (Widget)
        return true;
    QWidget* parentWidget = Parent != nullptr ? Parent->GetClientWidget() : nullptr;
    if ((Attr.Style & WS_CHILD) && parentWidget == nullptr)
        return false;  // a child needs its parent to exist first
    QWidget* widget = CreateWidget(parentWidget);
    if (widget == nullptr)
        return false;
    Widget = widget;
    // Linked before the attributes, children and SetupWindow, so that whatever they trigger can
    // already find the owner.
    LinkWidget(widget, this);
    EnsureKeyboardNavigator();
    ApplyAttributes();
    CreateChildren();
    // SetupDone outlives Destroy: a later Create makes a new widget and creates the children again
    // but does not repeat SetupWindow.
    if (!SetupDone) {
        SetupDone = true;
        TBusyScope busy;
        SetupWindow();
    }
    // Widget is tested again because SetupWindow may have destroyed the window; the result below
    // then reports false.
    if (Widget && Widget->isWindow() && (Attr.Style & WS_VISIBLE) && ShowsOnCreate())
        Widget->show();
    return IsWindow();
}

// Entries that are not children are ignored. With children A, B, C and order {C, X}, where X is a
// stranger, the result is C, A, B.
void TWindow::SetChildOrder(const std::vector<TWindow*>& order) {
    std::vector<TWindow*> reordered;
    for (TWindow* child : order)
        if (std::find(Children.begin(), Children.end(), child) != Children.end())
            reordered.push_back(child);
    for (TWindow* child : Children)
        if (std::find(reordered.begin(), reordered.end(), child) == reordered.end())
            reordered.push_back(child);
    Children = reordered;
}

void TWindow::CreateChildren() {
    // A copy: a child's creation may add windows of its own.
    const std::vector<TWindow*> children = Children;
    // A child that fails to create stops neither its siblings nor the parent, since the result is
    // not looked at.
    for (TWindow* child : children)
        child->Create();
    GroupRadioButtons(*this);
}

QWidget* TWindow::CreateWidget(QWidget* parentWidget) {
    // Without WS_CHILD the widget becomes a window of its own, but Qt still deletes it together
    // with parentWidget if there is one.
    const bool child = (Attr.Style & WS_CHILD) && parentWidget != nullptr;
    auto* widget = new WindowWidget(parentWidget, child ? Qt::Widget : Qt::Window);
    return widget;
}

void TWindow::ApplyAttributes() {
    QWidget* widget = Widget.data();
    if (widget->isWindow()) {
        widget->move(Attr.X, Attr.Y);
        // A zero width or height leaves the size to Qt.
        if (Attr.W > 0 && Attr.H > 0)
            widget->resize(Attr.W, Attr.H);
    } else {
        widget->setGeometry(PlaceInParent(Attr.X, Attr.Y, Attr.W, Attr.H));
        // An explicit hide keeps the child hidden when its parent is shown later. Top-level
        // windows are not shown here but at the end of Create.
        widget->setVisible((Attr.Style & WS_VISIBLE) != 0);
    }
    if (Attr.Style & WS_DISABLED)
        widget->setEnabled(false);
    if (Background) {
        QWidget* client = GetClientWidget();
        SetFace(client, *Background);
        client->setAutoFillBackground(true);
    }
    ApplyText();
}

void TWindow::ApplyText() {
    if (Widget && Widget->isWindow())
        Widget->setWindowTitle(ansi::ToQString(Title));
}

std::string TWindow::CurrentText() const { return Title; }

void TWindow::Track(const QMetaObject::Connection& connection) { Connections.push_back(connection); }

void TWindow::DetachWidget() {
    // Children go first: their widgets die with this one, so their objects must let go of them
    // too.
    for (TWindow* child : Children)
        child->DetachWidget();
    // Cut before the widget goes, so that no tracked signal from it reaches this object
    // afterwards.
    for (const QMetaObject::Connection& c : Connections)
        QObject::disconnect(c);
    Connections.clear();
    if (Widget) {
        UnlinkWidget(Widget.data());
        // Cleared before WidgetReleased, so an override already sees IsWindow() as false.
        Widget = nullptr;
        WidgetReleased();
    }
}

void TWindow::Destroy() {
    QWidget* widget = Widget.data();
    if (widget == nullptr)
        return;
    // Hidden now because the deferred deletion only happens once control is back in the event
    // loop.
    widget->hide();
    DetachWidget();
    // Later: this may run inside one of the widget's own event handlers (a button's click).
    widget->deleteLater();
}

void TWindow::EvClose() {
    if (CanClose())
        Destroy();
}

// The style bit follows the call even without a widget, so a later Create starts with the same
// visibility. Enable does the same with WS_DISABLED.
void TWindow::Show(bool show) {
    if (show)
        Attr.Style |= WS_VISIBLE;
    else
        Attr.Style &= ~WS_VISIBLE;
    if (Widget)
        Widget->setVisible(show);
}

bool TWindow::IsVisible() const { return Widget && Widget->isVisible(); }

void TWindow::Enable(bool enable) {
    if (enable)
        Attr.Style &= ~WS_DISABLED;
    else
        Attr.Style |= WS_DISABLED;
    if (Widget)
        Widget->setEnabled(enable);
}

bool TWindow::IsEnabled() const {
    // The window's own state, as with the old controls: a modal dialog over it does not count.
    if (Widget)
        return !Widget->testAttribute(Qt::WA_ForceDisabled);
    return (Attr.Style & WS_DISABLED) == 0;
}

void TWindow::SetFocus() {
    if (Widget)
        Widget->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
    if (!Widget)
        return false;
    const QWidget* focus = Widget->window()->focusWidget();
    // A child also counts as focused when a widget inside it has the focus; a top-level window
    // counts only when it has the focus itself.
    return focus != nullptr && (focus == Widget.data() || (!Widget->isWindow() && Widget->isAncestorOf(focus)));
}

void TWindow::BringWindowToTop() {
    if (!Widget)
        return;
    QWidget* window = Widget->window();
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void TWindow::SetCaption(const char* text) {
    Title = text ? text : "";
    if (Widget)
        ApplyText();
}

int TWindow::GetWindowText(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::string text = CurrentText();
    // "Soup" with size 4 gives n = min(4, 3) = 3: "Sou" and a NUL are stored and 3 is returned.
    // The check above keeps size - 1 from going negative and turning huge in the cast.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Counts bytes without the NUL, so a buffer for the whole text needs one more.
int TWindow::GetWindowTextLength() const { return static_cast<int>(CurrentText().size()); }

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    if (!Widget)
        return;
    if (Widget->isWindow()) {
        Widget->move(x, y);
        Widget->resize(w, h);
    } else {
        // Attr keeps the unscaled numbers and the scale is applied afresh each time, so repeated
        // moves do not compound it.
        Widget->setGeometry(PlaceInParent(x, y, w, h));
    }
    if (repaint)
        Widget->repaint();
}

QRect TWindow::GetClientRect() const {
    const QWidget* client = GetClientWidget();
    // Before the widget exists this is the size in Attr, not yet scaled; afterwards it is the real
    // size in pixels.
    return client ? QRect(0, 0, client->width(), client->height()) : QRect(0, 0, Attr.W, Attr.H);
}

void TWindow::Invalidate(bool) {
    // update() only queues a paint, and several requests may merge into one; UpdateWindow's
    // repaint() paints before it returns.
    if (Widget)
        Widget->update();
}

void TWindow::UpdateWindow() {
    if (Widget && Widget->isVisible())
        Widget->repaint();
}

void TWindow::SetBkgndColor(const QColor& colour) {
    Background = colour;
    if (QWidget* client = GetClientWidget()) {
        SetFace(client, colour);
        client->setAutoFillBackground(true);
    }
}

void TWindow::Paint(QPainter&, bool, const QRect&) {}

PixelScale TWindow::LayoutScale() const {
    // Climbs through WS_CHILD windows, so nested children share the scale of the first window
    // above them that answers for itself.
    if ((Attr.Style & WS_CHILD) && Parent != nullptr)
        return Parent->LayoutScale();
    return {DesignBaseUnits(), DesignBaseUnits()};
}

QRect TWindow::PlaceInParent(int x, int y, int w, int h) const {
    const QRect given(x, y, w, h);
    return Parent != nullptr ? Parent->LayoutScale().Map(given) : given;
}

TCtlColor TWindow::EvCtlColor(TWindow&) { return {}; }

const TResponseTable& TWindow::GetResponseTable() const {
    static const TResponseTable table(nullptr);
    return table;
}

bool TWindow::DispatchCommand(unsigned id) {
    const TResponseEntry* e = GetResponseTable().Find(TResponseKind::Command, id);
    if (e == nullptr || e->Handler == nullptr)
        return false;
    TBusyScope busy;
    (this->*(e->Handler))();
    return true;
}

bool TWindow::DispatchNotify(unsigned id, unsigned code) {
    const TResponseEntry* e = GetResponseTable().Find(TResponseKind::Notify, id, code);
    if (e != nullptr && e->Handler != nullptr) {
        TBusyScope busy;
        (this->*(e->Handler))();
        return true;
    }
    // A click with no Notify handler of its own falls back to the Command row, so a button and a
    // menu item with one id share a handler.
    return code == BN_CLICKED && DispatchCommand(id);
}

bool TWindow::HasCommandHandler(unsigned id) const {
    const TResponseTable& table = GetResponseTable();
    const TResponseEntry* e = table.Find(TResponseKind::Command, id);
    if (e == nullptr)
        e = table.Find(TResponseKind::Notify, id, BN_CLICKED);
    return e != nullptr;
}

bool TWindow::IsCommandEnabled(unsigned id) {
    const TResponseEntry* e = GetResponseTable().Find(TResponseKind::CommandEnable, id);
    if (e != nullptr && e->Enabler != nullptr) {
        TCommandEnabler enabler(id);
        (this->*(e->Enabler))(enabler);
        // An enabler that returns without deciding leaves the answer to the handler test below.
        if (enabler.WasCalled())
            return enabler.IsEnabled();
    }
    return HasCommandHandler(id);
}

LRESULT TWindow::SendMessage(unsigned message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        // An lparam left at its default 0 equals BN_CLICKED, so SendMessage(WM_COMMAND, id) also
        // reaches the Command row. The result is 0 whether or not a handler ran.
        DispatchNotify(static_cast<unsigned>(wparam), static_cast<unsigned>(lparam));
        return 0;
    }
    if (message == WM_CLOSE) {
        TBusyScope busy;
        EvClose();
        return 0;
    }
    // WM_COMMAND and WM_CLOSE have returned by now, so Message rows for those two are not
    // consulted.
    const TResponseEntry* e = GetResponseTable().Find(TResponseKind::Message, message);
    if (e == nullptr || e->MessageHandler == nullptr)
        return 0;
    TBusyScope busy;
    return (this->*(e->MessageHandler))(wparam, lparam);
}
