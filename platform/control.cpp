// SPDX-License-Identifier: MIT
#include "platform/control.h"

#include "platform/face_palette.h"

// Connects a child window with its parent: the constructors only record attributes,
// ApplyAttributes later puts focus policy and the parent's colours on the widget, which must exist
// by then, and NotifyParent reports events to the parent under the control's id.
TControl::TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, text), FromResource(false) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Id = id;
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent, nullptr), FromResource(true) {
    Attr.Id = resourceId;
}

void TControl::ApplyAttributes() {
    TWindow::ApplyAttributes();
    QWidget* widget = GetWidget();
    // A widget that takes no focus stays so; the others without WS_TABSTOP still take it by click.
    if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy((Attr.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (TWindow* parent = GetParent())
        ApplyCtlColor(parent->EvCtlColor(*this));
}

void TControl::NotifyParent(unsigned code) {
    if (TWindow* parent = GetParent())
        parent->DispatchNotify(static_cast<unsigned>(Attr.Id), code);
}

void TControl::ApplyCtlColor(const TCtlColor& colours) {
    const std::optional<QColor> fill = colours.Brush ? colours.Brush : colours.TextBackground;
    if (!fill)
        return;
    QWidget* widget = GetWidget();
    SetFace(widget, *fill);
    // Makes Qt paint the background from the palette.
    widget->setAutoFillBackground(true);
}
