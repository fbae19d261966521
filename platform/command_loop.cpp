// SPDX-License-Identifier: MIT
#include "platform/command_loop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/beep.h"

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        return true;
    default:
        return false;
    }
}

// A press is what a person notices being refused.
bool IsPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::TouchBegin ||
           type == QEvent::TabletPress;
}

// The top-level widget an object belongs to: the widget's window, a window's widget, or the nearest
// widget among its parents (timers and actions are owned by widgets).
QWidget* WindowOf(QObject* object) {
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o)) return widget->window();
        if (auto* window = qobject_cast<QWindow*>(o)) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window) return top;
            return nullptr;
        }
    }
    return nullptr;
}

class LoopRule : public QObject {
public:
    // The windows that existed when the outermost loop began: they take no input meanwhile.
    std::vector<QPointer<QWidget>> Blocked;
    std::vector<QPointer<QObject>> PostponedDeletes;

    bool IsBlocked(QWidget* window) const {
        if (window == nullptr) return false;
        return std::any_of(Blocked.begin(), Blocked.end(), [window](const QPointer<QWidget>& w) { return w == window; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (IsInput(type)) {
            QWidget* target = WindowOf(watched);
            // A key or shortcut that reaches an object of no window (an action of its own, say) belongs
            // to the window that has the keyboard focus.
            if (target == nullptr && (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                                      type == QEvent::Shortcut || type == QEvent::ShortcutOverride))
                target = QApplication::activeWindow();
            if (!IsBlocked(target)) return false;
            if (IsPress(type) && event->spontaneous()) Beep();
            if (type == QEvent::ShortcutOverride) event->accept();  // no shortcut from it either
            return true;
        }
        if (type == QEvent::Close && event->spontaneous() && IsBlocked(WindowOf(watched))) {
            event->ignore();
            return true;
        }
        if (type == QEvent::Timer && IsBlocked(WindowOf(watched)))
            return true;  // a timer that is not stopped fires again; it runs after the loop
        if (type == QEvent::DeferredDelete && IsBlocked(WindowOf(watched))) {
            PostponedDeletes.emplace_back(watched);
            return true;
        }
        return false;
    }
};

struct LoopEntry;
std::vector<LoopEntry*> Loops;  // outermost first
LoopRule* Rule = nullptr;

struct LoopEntry {
    std::function<void()> Cancel;
    bool Cancelled = false;
};

void DeliverWaiting() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void CancelIfShuttingDown() {
    if (!ShutdownRequested()) return;
    for (LoopEntry* loop : std::vector<LoopEntry*>(Loops)) {
        if (loop->Cancelled || !loop->Cancel) continue;
        loop->Cancelled = true;
        loop->Cancel();
    }
}

}  // namespace

struct TCommandLoop::State {
    LoopEntry Entry;
    std::unique_ptr<TCloser> Closer;
};

TCommandLoop::TCommandLoop() : D(new State) {
    if (Loops.empty() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        Rule = new LoopRule;
        for (QWidget* top : QApplication::topLevelWidgets()) Rule->Blocked.emplace_back(top);
        QCoreApplication::instance()->installEventFilter(Rule);
    }
    Loops.push_back(&D->Entry);
    D->Closer = std::make_unique<TCloser>([this] {
        if (D->Entry.Cancelled || !D->Entry.Cancel) return;
        D->Entry.Cancelled = true;
        D->Entry.Cancel();
    });
}

TCommandLoop::~TCommandLoop() {
    D->Closer.reset();
    if (Loops.size() == 1 && Rule != nullptr) {
        // What arrived while the command worked without pumping, up to this moment, is dropped now
        // rather than delivered when the command has returned.
        QGuiApplication::sync();
    }
    Loops.erase(std::remove(Loops.begin(), Loops.end(), &D->Entry), Loops.end());
    if (Loops.empty() && Rule != nullptr) {
        QCoreApplication::instance()->removeEventFilter(Rule);
        for (const QPointer<QObject>& object : Rule->PostponedDeletes)
            if (object) object->deleteLater();
        delete Rule;
        Rule = nullptr;
    }
    delete D;
}

void TCommandLoop::SetCancel(std::function<void()> cancel) { D->Entry.Cancel = std::move(cancel); }

void TCommandLoop::Pump() {
    DeliverWaiting();
    CancelIfShuttingDown();
}

bool TCommandLoop::IsRunning() { return !Loops.empty(); }
