// SPDX-License-Identifier: MIT
#pragma once
// TControl: a child control addressed by its numeric id. Controls are made either by code (with
// pixel coordinates) or from a dialog template (the dialog converts its dialog units and fills
// Attr and Kind before Create). Notifications go to the parent's response table.
#include "platform/dialog_template.h"
#include "platform/window.h"

class TControl : public TWindow {
public:
    // A control made by code at pixel coordinates in the parent's client area.
    TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
    // A control that a dialog template describes: the dialog fills in the rest when it is created.
    TControl(TWindow* parent, int resourceId);

    ControlKind Kind = ControlKind::Static;
    bool FromTemplate() const { return FromResource; }

    const char* GetClassName() const override { return "TControl"; }

protected:
    void ApplyAttributes() override;
    // Sends a notification code to the parent (WM_COMMAND with this control's id).
    void NotifyParent(unsigned code);
    // Applies what the parent's EvCtlColor answers.
    virtual void ApplyCtlColor(const TCtlColor& colours);

private:
    bool FromResource;
};
