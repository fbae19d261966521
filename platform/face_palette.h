// SPDX-License-Identifier: MIT
#pragma once
// The old look's colours, complete. Wherever a window or control sets its own face colour, it sets
// the text, field, button and highlight colours that go with it too, from here, so that its windows
// look the same and stay readable on any desktop theme (a dark one included).
#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

// `from` with the face colour on windows and buttons, fields on `fieldBase` (white when none is
// given), text in the colour that reads best on each, and the classic navy highlight.
QPalette FacePalette(const QPalette& from, const QColor& face, std::optional<QColor> fieldBase = std::nullopt);
// Gives the widget that palette (its children inherit it).
void SetFace(QWidget* widget, const QColor& face, std::optional<QColor> fieldBase = std::nullopt);

// WCAG 2 contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on the colour.
QColor TextColourOn(const QColor& background);
