// SPDX-License-Identifier: MIT
#pragma once
// TDialog: a modal dialog built from a DialogTemplate (grey face, template font, dialog units).
// Create() makes the controls of the template in tab order as typed objects (an object the dialog
// class constructed itself with TEdit(this, id) and the like is used for its id), then runs
// SetupWindow. OK (IDOK) asks CanClose and closes with IDOK only if it agrees; Cancel, Escape and
// the close box close with IDCANCEL. Execute() runs the dialog through the modal runner seam.
#include <string>

#include "platform/dialog_template.h"
#include "platform/dialog_units.h"
#include "platform/window.h"

class QDialog;
class TButton;
class TControl;
class TEdit;
class TListBox;
class TRadioButton;
class TStatic;

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, const char* resourceName);
    TDialog(TWindow* parent, const DialogTemplate& dialogTemplate);
    ~TDialog() override;

    // Creates the dialog (once) and runs it modally; returns the value given to CloseWindow:
    // IDOK or IDCANCEL, or -1 when the template cannot be found.
    virtual int Execute();
    // Ends the modal run with this result.
    void CloseWindow(int result = IDCANCEL);
    bool IsRunning() const;  // created and not yet closed
    int GetResult() const { return Result; }

    // The standard handlers of IDOK and IDCANCEL.
    virtual void CmOk();
    virtual void CmCancel();
    void EvClose() override;

    const char* GetResourceName() const { return ResourceName.c_str(); }
    const DialogTemplate* GetTemplate() const { return Template; }
    DialogBaseUnits GetBaseUnits() const { return BaseUnits; }
    QDialog* GetDialogWidget() const;

    // Controls by id (nullptr when the dialog has no such control, or one of another type).
    TControl* GetControl(int id) const;
    TButton* GetButton(int id) const;
    TEdit* GetEdit(int id) const;
    TListBox* GetListBox(int id) const;
    TStatic* GetStatic(int id) const;
    TRadioButton* GetRadioButton(int id) const;
    int GetItemText(int id, char* buffer, int size) const;
    void SetItemText(int id, const char* text);

    const TResponseTable& GetResponseTable() const override;
    const char* GetClassName() const override { return "TDialog"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyAttributes() override;
    bool ShowsOnCreate() const override { return false; }

private:
    void MakeTemplateControls();

    std::string ResourceName;
    const DialogTemplate* Template;
    DialogBaseUnits BaseUnits;
    int Result = IDCANCEL;
    bool Closed = false;
};

// The execute-and-delete operation: runs the dialog modally, deletes it and returns its result.
int ExecDialog(TDialog* dialog);
