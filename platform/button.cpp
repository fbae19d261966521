// SPDX-License-Identifier: MIT
#include "platform/button.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/face_palette.h"
#include "platform/ansi.h"
#include "platform/widget_link.h"

namespace {

// Sizes in device-independent pixels; the points in PaintedGlyph lie within this 16 by 16 square.
constexpr int kGlyphSize = 16;
constexpr int kGlyphPen = 3;
constexpr int kGlyphGap = 2;
const QColor kCheckColour(0, 128, 0);
const QColor kCrossColour(192, 0, 0);

// Painted at the screen's pixel density so that the glyph stays sharp on a scaled screen.
QIcon PaintedGlyph(bool check, qreal pixelRatio) {
    // The pixmap is sized in device pixels, 32 by 32 at a ratio of 2, while setting the ratio lets
    // the drawing below keep its 0 to 16 coordinates.
    QPixmap pixmap(QSize(kGlyphSize, kGlyphSize) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(check ? kCheckColour : kCrossColour, kGlyphPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (check) {
        const QPointF tick[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
        p.drawPolyline(tick, 3);
    } else {
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    // Painting must be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

// The custom push button: glyph (OK: check, Cancel: cross) above its text on a raised face.
class BitmapButton : public QPushButton {
public:
    BitmapButton(QWidget* parent, int glyph) : QPushButton(parent), Glyph(glyph) {}

protected:
    // The style draws only the empty face; glyph, text and focus frame are then laid over it in
    // that order.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Kept before the option is cleared, or the style would draw the text a second time in its
        // own place.
        const QString label = option.text;
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);
        QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // Moves glyph and text together while the button is held down, as both are placed from
        // this area.
        if (isDown())
            area.translate(1, 1);
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        int textFlags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (Glyph != 0) {
            const QIcon icon = PaintedGlyph(Glyph == IDOK, devicePixelRatioF());
            const int textHeight = fontMetrics().height();
            // Centres glyph, gap and one text line as a block. With an area 48 high from 0 and
            // text 14 high, top is 8, the glyph covers 8 to 23 and the text begins at 26, leaving
            // 8 below it. The 1 added to bottom() is needed because QRect's bottom is the last row
            // inside.
            const int top = area.top() + (area.height() - kGlyphSize - kGlyphGap - textHeight) / 2;
            const QRect glyph(area.left() + (area.width() - kGlyphSize) / 2, top, kGlyphSize, kGlyphSize);
            icon.paint(&painter, glyph, Qt::AlignCenter, mode);
            area = QRect(area.left(), glyph.bottom() + 1 + kGlyphGap, area.width(), textHeight);
            textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
        }
        style()->drawItemText(&painter, area, textFlags, palette(), isEnabled(), label, QPalette::ButtonText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    int Glyph;  // IDOK, IDCANCEL or 0
};

// Asked by both CreateWidget and ApplyText, so the glyph and the fixed label go to the same
// buttons.
bool IsStandardBitmapButton(ControlKind kind, int id) {
    return kind == ControlKind::BorBtn && (id == IDOK || id == IDCANCEL);
}

}  // namespace

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault)
    : TControl(parent, id, text, x, y, w, h) {
    Kind = ControlKind::Button;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

// Sets only the kind and the id; CreateWidget reads Kind and Attr when the widget is made, so
// later changes to them before that still count.
TButton::TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) { Kind = ControlKind::Button; }

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
    QPushButton* button = nullptr;
    // A BorBtn with another id still gets the custom widget, but with glyph 0 it shows centred
    // text only.
    if (Kind == ControlKind::BorBtn)
        button = new BitmapButton(parentWidget, IsStandardBitmapButton(Kind, Attr.Id) ? Attr.Id : 0);
    else
        button = new QPushButton(parentWidget);
    // The button type is a number in the masked bits, not a flag of its own, so the whole masked
    // value is compared.
    button->setDefault((Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // The button is also the connection's context, so the handler, which holds this, is
    // disconnected when the button is destroyed.
    Track(QObject::connect(button, &QPushButton::clicked, button, [this] { NotifyParent(BN_CLICKED); }));
    return button;
}

// Brush wins over TextBackground; with neither, the button keeps its face. Unlike TControl's
// version it leaves the background fill setting alone.
void TButton::ApplyCtlColor(const TCtlColor& colours) {
    const std::optional<QColor> fill = colours.Brush ? colours.Brush : colours.TextBackground;
    if (!fill)
        return;
    QWidget* widget = GetWidget();
    SetFace(widget, *fill);
}

// The standard OK and Cancel bitmap buttons ignore Title, so CurrentText then returns the fixed
// label.
void TButton::ApplyText() {
    auto* button = static_cast<QPushButton*>(GetWidget());
    if (IsStandardBitmapButton(Kind, Attr.Id))
        button->setText(Attr.Id == IDOK ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    else
        button->setText(ansi::ToQString(Title));
}

std::string TButton::CurrentText() const {
    const auto* button = static_cast<const QPushButton*>(GetWidget());
    return button ? ansi::FromQString(button->text()) : Title;
}

// Goes through Qt's clicked signal and so reaches the parent as BN_CLICKED; before the widget
// exists it does nothing.
void TButton::Click() {
    if (auto* button = static_cast<QPushButton*>(GetWidget()))
        button->click();
}

// The widget's state counts once there is one; before that the style bits answer.
bool TButton::IsDefault() const {
    if (const auto* button = static_cast<const QPushButton*>(GetWidget()))
        return button->isDefault();
    return (Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
    Kind = ControlKind::Button;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
    Kind = ControlKind::BorRadio;
}

namespace {

// Qt takes Tab away from the other buttons of an exclusive group whenever one of them takes the focus;
// a template's WS_TABSTOP says where Tab stops, so every button of the group gets its own back.
class RadioWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent* event) override {
        // Must come first: Qt changes the group's focus policies in this handler and would undo an
        // earlier restore.
        QRadioButton::focusInEvent(event);
        RestoreTabStops();
    }

private:
    void RestoreTabStops() {
        // A button outside any group restores just itself.
        const QList<QAbstractButton*> buttons = group() ? group()->buttons() : QList<QAbstractButton*>{this};
        for (QAbstractButton* button : buttons)
            if (const TWindow* owner = platform_detail::OwnerOf(button))
                button->setFocusPolicy((owner->Attr.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }
};

}  // namespace

QWidget* TRadioButton::CreateWidget(QWidget* parentWidget) {
    auto* radio = new RadioWidget(parentWidget);
    radio->setAutoExclusive(false);  // GroupRadioButtons makes the groups WS_GROUP describes
    // Qt emits clicked for a user's click or click(), not for setChecked, so SetCheck sends the
    // parent no BN_CLICKED.
    Track(QObject::connect(radio, &QRadioButton::clicked, radio, [this] { NotifyParent(BN_CLICKED); }));
    return radio;
}

void TRadioButton::ApplyText() {
    static_cast<QRadioButton*>(GetWidget())->setText(ansi::ToQString(Title));
}

std::string TRadioButton::CurrentText() const {
    const auto* radio = static_cast<const QRadioButton*>(GetWidget());
    return radio ? ansi::FromQString(radio->text()) : Title;
}

void TRadioButton::ApplyCtlColor(const TCtlColor& colours) { TControl::ApplyCtlColor(colours); }

// A button without a widget counts as unchecked.
int TRadioButton::GetCheck() const {
    const auto* radio = static_cast<const QRadioButton*>(GetWidget());
    return radio != nullptr && radio->isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

// Needs the widget: a state set before it exists is not remembered. Checking a button in an
// exclusive group unchecks the others; unchecking the checked one leaves the group with none
// checked.
void TRadioButton::SetCheck(int state) {
    auto* radio = static_cast<QRadioButton*>(GetWidget());
    if (radio == nullptr)
        return;
    QButtonGroup* group = radio->group();
    // An exclusive group refuses to uncheck its checked button; the program may.
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive && state == BF_UNCHECKED)
        group->setExclusive(false);
    radio->setChecked(state == BF_CHECKED);
    // Restored at once, so the next click again leaves just one button checked.
    if (exclusive && state == BF_UNCHECKED)
        group->setExclusive(true);
}

void TRadioButton::Click() {
    if (auto* radio = static_cast<QRadioButton*>(GetWidget()))
        radio->click();
}

namespace platform_detail {

// Walks the children in order, so their order decides the groups. For radio A, radio B, an edit
// field with WS_GROUP and radio C, A and B share a group and C gets another. The widgets must
// exist already; those without one are passed over.
void GroupRadioButtons(TWindow& container) {
    QButtonGroup* group = nullptr;
    bool first = true;
    for (TWindow* child : container.GetChildren()) {
        if (first || (child->Attr.Style & WS_GROUP))
            group = nullptr;  // a new group begins
        first = false;
        auto* radio = dynamic_cast<TRadioButton*>(child);
        auto* widget = radio ? static_cast<QRadioButton*>(radio->GetWidget()) : nullptr;
        // A button that already has a group keeps it, so a repeated call does not regroup it.
        if (widget == nullptr || widget->group() != nullptr)
            continue;
        if (group == nullptr) {
            // Made only when a radio button needs it, and owned by the client widget.
            group = new QButtonGroup(container.GetClientWidget());
            group->setExclusive(true);
        }
        group->addButton(widget);
    }
}

}  // namespace platform_detail
