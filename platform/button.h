// SPDX-License-Identifier: MIT
#pragma once
// Push buttons (plain and the custom bitmap "BorBtn" kind) and automatic radio buttons.
// A click reaches the parent as BN_CLICKED, which its table can bind with EvCommand(id, ...).
#include "platform/control.h"

class QPushButton;

// Paints the button as every push button of the program is painted; glyph IDOK or IDYES puts the
// check above its text, IDCANCEL or IDNO the cross, 0 none.
void UseProgramButtonLook(QPushButton* button, int glyph);
#include <QRect>

// Where a button painted so shows its glyph (empty: none) and its text.
struct ButtonFace {
    QRect Glyph;
    QRect Text;
};
ButtonFace ButtonFaceOf(const QPushButton& button);

class TButton : public TControl {
public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false);
    explicit TButton(TWindow* parent, int resourceId);

    // Presses the button as the user would (nothing happens while it is disabled).
    void Click();
    bool IsDefault() const;

    const char* GetClassName() const override { return "TButton"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyCtlColor(const TCtlColor& colours) override;
    void ApplyText() override;
    std::string CurrentText() const override;
};

// Automatic radio button: a click checks it and unchecks the others of its group. A group runs
// from a control with WS_GROUP (or the first control) to the next control with WS_GROUP.
class TRadioButton : public TControl {
public:
    TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
    explicit TRadioButton(TWindow* parent, int resourceId);

    int GetCheck() const;  // BF_CHECKED or BF_UNCHECKED
    void SetCheck(int state);
    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    void Click();

    const char* GetClassName() const override { return "TRadioButton"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyCtlColor(const TCtlColor& colours) override;
    void ApplyText() override;
    std::string CurrentText() const override;
};
