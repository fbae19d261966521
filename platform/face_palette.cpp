// SPDX-License-Identifier: MIT
#include "platform/face_palette.h"

#include <QWidget>
#include <cmath>

namespace {

// Only the fallback for fields: FacePalette uses it when the caller passes no fieldBase.
const QColor kField(255, 255, 255);
const QColor kHighlight(0, 0, 128);
const QColor kDisabledText(128, 128, 128);

// Undoes the sRGB curve for one channel in 0 to 1, since luminances add up only in linear light.
// Mid grey, 0.5, comes out near 0.21.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double RelativeLuminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black with
    // white gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    // A tie goes to black. On the navy highlight black reaches about 1.3 and white about 16, so
    // white is chosen.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QPalette FacePalette(const QPalette& from, const QColor& face, std::optional<QColor> fieldBase) {
    // Roles not set below keep what `from` had.
    QPalette p = from;
    const QColor field = fieldBase.value_or(kField);
    const QColor faceText = TextColourOn(face);
    const QColor fieldText = TextColourOn(field);
    // All three groups are set; one left out would show the theme's colours while the widget is in
    // that state.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::Base, field);
        p.setColor(group, QPalette::AlternateBase, field);
        // Greyed text is the old look's sign of a disabled control, as on every theme.
        p.setColor(group, QPalette::WindowText, disabled ? kDisabledText : faceText);
        p.setColor(group, QPalette::ButtonText, disabled ? kDisabledText : faceText);
        p.setColor(group, QPalette::Text, disabled ? kDisabledText : fieldText);
        p.setColor(group, QPalette::PlaceholderText, kDisabledText);
        p.setColor(group, QPalette::Highlight, kHighlight);
        p.setColor(group, QPalette::HighlightedText, TextColourOn(kHighlight));
        // The bevel shades follow the face: grey 192 gives white for Light, 128 for Mid and 96 for
        // Dark.
        p.setColor(group, QPalette::Light, face.lighter(150));
        p.setColor(group, QPalette::Midlight, face.lighter(115));
        p.setColor(group, QPalette::Mid, face.darker(150));
        p.setColor(group, QPalette::Dark, face.darker(200));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, QColor(0, 0, 0));
        p.setColor(group, QPalette::Link, QColor(0, 0, 192));
    }
    return p;
}

void SetFace(QWidget* widget, const QColor& face, std::optional<QColor> fieldBase) {
    if (widget == nullptr) return;
    widget->setPalette(FacePalette(widget->palette(), face, fieldBase));
}
