// SPDX-License-Identifier: MIT
#pragma once
// Labels ("static", "BorStatic": SS_LEFT / SS_CENTER) and dip lines ("BorShade").
#include "platform/control.h"

class TStatic : public TControl {
public:
    TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
    explicit TStatic(TWindow* parent, int resourceId);

    void SetText(const char* text) { SetCaption(text); }
    int GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }

    const char* GetClassName() const override { return "TStatic"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyCtlColor(const TCtlColor& colours) override;
    void ApplyText() override;
};

// An etched line that divides a dialog: BSS_HDIP horizontal, BSS_VDIP vertical.
class TDipLine : public TControl {
public:
    TDipLine(TWindow* parent, int id, int x, int y, int w, int h, bool vertical = false);
    explicit TDipLine(TWindow* parent, int resourceId);

    bool IsVertical() const;

    const char* GetClassName() const override { return "TDipLine"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyText() override {}
};
