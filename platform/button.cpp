// SPDX-License-Identifier: MIT
#include "platform/button.h"

#include <QButtonGroup>
#include <QEvent>
#include <algorithm>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/face_palette.h"
#include "platform/ansi.h"
#include "platform/widget_link.h"

namespace {

constexpr int kGlyphUnits = 16;  // the glyph's drawing grid
constexpr double kGlyphPen = 3;  // in grid units
constexpr int kGlyphGap = 2;
const QColor kCheckColour(0, 128, 0);
const QColor kCrossColour(192, 0, 0);
constexpr const char* kGlyphProperty = "zestoryGlyph";

// The check or the cross, drawn into `place` at whatever size it has.
void PaintGlyph(QPainter& p, const QRect& place, bool check, bool enabled) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(place.topLeft());
    const double unit = static_cast<double>(place.width()) / kGlyphUnits;
    p.scale(unit, unit);
    QColor colour = check ? kCheckColour : kCrossColour;
    if (!enabled) colour = QColor(128, 128, 128);
    p.setPen(QPen(colour, kGlyphPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (check) {
        const QPointF tick[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
        p.drawPolyline(tick, 3);
    } else {
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    p.restore();
}

QStyleOptionButton OptionFor(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features = QStyleOptionButton::None;
    if (button.isDefault() || button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    option.state |= button.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    return option;
}

// Every push button of the program is painted here, so that buttons of one kind look alike in the
// main window, the dialogs and the message boxes: the style's raised face, the program's font, and
// for OK and Cancel (and a message box's Yes and No) the check or cross glyph with the text.
class ButtonPainter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || event->type() != QEvent::Paint)
            return false;
        Paint(*button);
        return true;
    }

private:
    static void Paint(QPushButton& button) {
        QStylePainter painter(&button);
        const QStyleOptionButton option = OptionFor(button);
        QStyle* style = button.style();
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        ButtonFace face = ButtonFaceOf(button);
        if (button.isDown()) {
            face.Glyph.translate(1, 1);
            face.Text.translate(1, 1);
        }
        const int glyph = button.property(kGlyphProperty).toInt();
        if (!face.Glyph.isEmpty())
            PaintGlyph(painter, face.Glyph, glyph == IDOK || glyph == IDYES, button.isEnabled());
        style->drawItemText(&painter, face.Text, Qt::AlignCenter | Qt::TextShowMnemonic, button.palette(),
                            button.isEnabled(), button.text(), QPalette::ButtonText);
        if (button.hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(&button);
            focus.rect = style->subElementRect(QStyle::SE_PushButtonFocusRect, &option, &button);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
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

void UseProgramButtonLook(QPushButton* button, int glyph) {
    static ButtonPainter painter;
    button->setProperty(kGlyphProperty, glyph);
    button->setIcon(QIcon());  // a theme's icons on dialog buttons would be a third look
    button->removeEventFilter(&painter);
    button->installEventFilter(&painter);
}

ButtonFace ButtonFaceOf(const QPushButton& button) {
    const QStyleOptionButton option = OptionFor(button);
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    const int textHeight = metrics.height();
    QString shown = button.text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const int textWidth = metrics.horizontalAdvance(shown);
    ButtonFace face;
    face.Text = QRect(room.left(), room.top() + (room.height() - textHeight) / 2, room.width(), textHeight);
    if (button.property(kGlyphProperty).toInt() == 0)
        return face;
    // Above the text where the button is tall enough for a glyph of some two thirds of a line, as
    // big as a third of a line more than the text; else beside it, as high as the text.
    const int wanted = textHeight * 4 / 3;
    const int above = std::min(wanted, room.height() - textHeight - kGlyphGap);
    if (above >= textHeight * 2 / 3) {
        const int top = room.top() + (room.height() - above - kGlyphGap - textHeight) / 2;
        face.Glyph = QRect(room.left() + (room.width() - above) / 2, top, above, above);
        face.Text = QRect(room.left(), face.Glyph.bottom() + 1 + kGlyphGap, room.width(), textHeight);
        return face;
    }
    const int side = std::min(textHeight, room.height());
    const int left = room.left() + std::max(0, (room.width() - side - kGlyphGap - textWidth) / 2);
    face.Glyph = QRect(left, room.top() + (room.height() - side) / 2, side, side);
    face.Text = QRect(face.Glyph.right() + 1 + kGlyphGap, face.Text.top(), textWidth, textHeight);
    return face;
}

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new QPushButton(parentWidget);
    // OK and Cancel show their glyph whichever kind of button the template made them.
    UseProgramButtonLook(button, Attr.Id == IDOK || Attr.Id == IDCANCEL ? Attr.Id : 0);
    button->setDefault((Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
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
