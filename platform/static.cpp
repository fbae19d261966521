// SPDX-License-Identifier: MIT
#include "platform/static.h"

#include <QFrame>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "platform/ansi.h"

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
    Kind = ControlKind::Static;
    Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
}

TStatic::TStatic(TWindow* parent, int resourceId) : TControl(parent, resourceId) { Kind = ControlKind::Static; }

QWidget* TStatic::CreateWidget(QWidget* parentWidget) {
    auto* label = new QLabel(parentWidget);
    // Shown literally: names such as "Fish & Chips" must not lose their ampersand to a mnemonic.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    const std::uint32_t type = Attr.Style & SS_TYPEMASK;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (type == SS_CENTER)
        horizontal = Qt::AlignHCenter;
    else if (type == SS_RIGHT)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(type != SS_LEFTNOWORDWRAP);
    return label;
}

void TStatic::ApplyText() {
    auto* label = static_cast<QLabel*>(GetWidget());
    label->setText(ansi::ToQString(Title));
    // The stand-in dialog font runs a little wider than the old one, so a one-line label may not fit
    // its box: it then grows to the right (within its parent) instead of wrapping into a cut-off line.
    const QFontMetrics metrics(label->font());
    const bool oneLine = label->height() < 2 * metrics.height();
    if (!oneLine || (Attr.Style & SS_TYPEMASK) != SS_LEFT) return;
    label->setWordWrap(false);
    const int needed = metrics.horizontalAdvance(label->text()) + 1;
    const int room = label->parentWidget() ? label->parentWidget()->width() - label->x() : needed;
    if (needed > label->width()) label->resize(std::min(needed, std::max(room, label->width())), label->height());
}

void TStatic::ApplyCtlColor(const TCtlColor& colours) { TControl::ApplyCtlColor(colours); }

TDipLine::TDipLine(TWindow* parent, int id, int x, int y, int w, int h, bool vertical)
    : TControl(parent, id, nullptr, x, y, w, h) {
    Kind = ControlKind::BorShade;
    Attr.Style = WS_CHILD | WS_VISIBLE | (vertical ? BSS_VDIP : BSS_HDIP);
}

TDipLine::TDipLine(TWindow* parent, int resourceId) : TControl(parent, resourceId) { Kind = ControlKind::BorShade; }

bool TDipLine::IsVertical() const { return (Attr.Style & SS_TYPEMASK) == BSS_VDIP; }

QWidget* TDipLine::CreateWidget(QWidget* parentWidget) {
    auto* line = new QFrame(parentWidget);
    line->setFrameShape(IsVertical() ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);  // etched: a dark line over a light one
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}
