// SPDX-License-Identifier: MIT
// Dialog-box keyboard handling for the children of dialogs and of frames that switch it on:
// arrow keys move among the buttons of a group (checking an automatic radio button reached so),
// and in a frame Enter presses the focused push button. Tab, Shift+Tab and Alt + the underlined
// letter are Qt's own.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/button.h"
#include "platform/widget_link.h"
#include "platform/window.h"

namespace platform_detail {
namespace {

bool CanTakeFocus(const TWindow* w) {
    const QWidget* widget = w->GetWidget();
    return widget != nullptr && widget->isEnabled() && !widget->isHidden() && widget->focusPolicy() != Qt::NoFocus;
}

// Moves from control to the next (or previous) control of its group that can take the focus.
bool MoveInGroup(TWindow& container, TWindow* control, bool forward) {
    const std::vector<TWindow*>& children = container.GetChildren();
    const auto found = std::find(children.begin(), children.end(), control);
    if (found == children.end())
        return false;
    const std::size_t at = static_cast<std::size_t>(found - children.begin());
    std::size_t first = at;
    while (first > 0 && !(children[first]->Attr.Style & WS_GROUP))
        --first;
    std::size_t end = at + 1;
    while (end < children.size() && !(children[end]->Attr.Style & WS_GROUP))
        ++end;
    const std::size_t size = end - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = forward ? (at - first + step) % size : (at - first + size - step) % size;
        TWindow* next = children[first + offset];
        if (!CanTakeFocus(next))
            continue;
        next->GetWidget()->setFocus(Qt::TabFocusReason);
        if (auto* radio = dynamic_cast<TRadioButton*>(next))
            radio->Click();
        return true;
    }
    return true;  // nowhere to go: the key is still used up
}

class KeyboardNavigator : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        TWindow* control = OwnerOf(widget);
        TWindow* container = control ? control->GetParent() : nullptr;
        if (container == nullptr || !container->UsesDialogKeyboard())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button == nullptr)
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return MoveInGroup(*container, control, false);
        case Qt::Key_Down:
        case Qt::Key_Right:
            return MoveInGroup(*container, control, true);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A dialog's own handling presses the default or focused button.
            if (qobject_cast<QDialog*>(widget->window()) != nullptr || qobject_cast<QPushButton*>(widget) == nullptr)
                return false;
            button->click();
            return true;
        case Qt::Key_Escape:
            // In a window with a dialog's keyboard that is not a dialog (a progress window), Escape
            // is its Cancel, as in a dialog box.
            if (qobject_cast<QDialog*>(widget->window()) != nullptr)
                return false;
            return container->DispatchCommand(IDCANCEL);
        default:
            return false;
        }
    }
};

}  // namespace

void EnsureKeyboardNavigator() {
    static KeyboardNavigator* navigator = nullptr;
    if (navigator == nullptr && qApp != nullptr) {
        navigator = new KeyboardNavigator(qApp);
        qApp->installEventFilter(navigator);
    }
}

}  // namespace platform_detail
