// SPDX-License-Identifier: MIT
#include "platform/dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "platform/face_palette.h"
#include "platform/top_level.h"
#include "platform/ansi.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/modal_runner.h"
#include "platform/static.h"
#include "platform/widget_link.h"

using namespace platform_detail;

namespace {

// Builds a dialog from a template, runs it modally and reports how it ended. The constructors find
// or take the template, Execute creates the window, CreateWidget measures the font and makes the
// controls, and ApplyAttributes sizes and places the dialog. Closing requests become IDOK or
// IDCANCEL commands, and the standard handlers end in CloseWindow, which stores the result and
// finishes the Qt dialog.
const QColor kDialogFace(192, 192, 192);

// Cancel, Escape and the close box all come here; the owner's IDCANCEL handler decides.
class DialogWidget : public QDialog {
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
    // QDialog's own reject is skipped while an owner exists, so the dialog stays open until a
    // handler calls CloseWindow. That ends in done(), which does not call reject() or accept(), so
    // the command is not sent twice.
    void reject() override {
        if (TWindow* owner = OwnerOf(this))
            owner->DispatchCommand(IDCANCEL);
        else
            QDialog::reject();
    }
    void accept() override {
        if (TWindow* owner = OwnerOf(this))
            owner->DispatchCommand(IDOK);
        else
            QDialog::accept();
    }
};

bool IsRadioStyle(std::uint32_t style) {
    // The masked bits hold one number, not separate flags: BS_AUTORADIOBUTTON (9) shares a bit
    // with BS_DEFPUSHBUTTON (1), so the type must be compared as a whole.
    const std::uint32_t type = style & BS_TYPEMASK;
    return type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
}

// The typed object a template control gets when the dialog class made none for it.
TControl* MakeControl(TWindow* dialog, const ControlTemplate& c) {
    switch (c.Kind) {
    case ControlKind::Button:
        if (IsRadioStyle(c.Style))
            return new TRadioButton(dialog, c.Id);
        return new TButton(dialog, c.Id);
    case ControlKind::BorBtn:
        return new TButton(dialog, c.Id);
    case ControlKind::Static:
    case ControlKind::BorStatic:
        return new TStatic(dialog, c.Id);
    case ControlKind::BorShade:
        return new TDipLine(dialog, c.Id);
    case ControlKind::BorRadio:
        return new TRadioButton(dialog, c.Id);
    case ControlKind::Edit:
        return new TEdit(dialog, c.Id);
    case ControlKind::ListBox:
        return new TListBox(dialog, c.Id);
    }
    return new TStatic(dialog, c.Id);
}

Qt::WindowFlags FlagsFor(std::uint32_t style) {
    // CustomizeWindowHint turns off Qt's default title bar hints, leaving just those the style
    // bits add below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

}  // namespace

// The lookup reads the ResourceName member, so that must stay declared before Template. An unknown
// name is not an error yet: Template stays null and Execute answers -1.
TDialog::TDialog(TWindow* parent, const char* resourceName)
    : TWindow(parent, nullptr), ResourceName(resourceName ? resourceName : ""),
      Template(FindDialogTemplate(ResourceName)) {
    if (Template != nullptr)
        Title = Template->Caption ? Template->Caption : "";
    Attr.Style = Template ? Template->Style : WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    SetDialogKeyboard(true);
}

// Only the address of the template is kept, so it must outlive the dialog.
TDialog::TDialog(TWindow* parent, const DialogTemplate& dialogTemplate)
    : TWindow(parent, dialogTemplate.Caption), ResourceName(dialogTemplate.Name ? dialogTemplate.Name : ""),
      Template(&dialogTemplate) {
    Attr.Style = Template->Style;
    SetDialogKeyboard(true);
}

TDialog::~TDialog() = default;

QWidget* TDialog::CreateWidget(QWidget* parentWidget) {
    if (Template == nullptr)
        return nullptr;
    auto* dialog = new DialogWidget(parentWidget ? parentWidget->window() : nullptr, FlagsFor(Attr.Style));
    dialog->setFont(TemplateFont(Template->FontFace, Template->FontPoints));
    // Must come before MakeTemplateControls, which maps each control's rectangle with these units.
    BaseUnits = BaseUnitsOf(dialog->font());
    SetFace(dialog, kDialogFace);
    dialog->setAutoFillBackground(true);
    MakeTemplateControls();
    return dialog;
}

void TDialog::MakeTemplateControls() {
    std::vector<TWindow*> order;
    for (const ControlTemplate& c : Template->Controls) {
        TControl* control = nullptr;
        if (c.Id != kNoControlId) {
            // Reuses an object the dialog class made for this id. Objects already in order are
            // passed over, so two template entries with the same id take two different objects.
            for (TWindow* child : GetChildren()) {
                auto* candidate = dynamic_cast<TControl*>(child);
                if (candidate != nullptr && candidate->FromTemplate() && candidate->GetId() == c.Id &&
                    std::find(order.begin(), order.end(), child) == order.end()) {
                    control = candidate;
                    break;
                }
            }
        }
        if (control == nullptr)
            control = MakeControl(this, c);
        control->Kind = c.Kind;
        // The template's style replaces whatever the control's constructor set.
        control->Attr.Style = c.Style | WS_CHILD;
        const QRect r = MapDialogRect(BaseUnits, c.X, c.Y, c.Cx, c.Cy);
        control->Attr.X = r.x();
        control->Attr.Y = r.y();
        control->Attr.W = r.width();
        control->Attr.H = r.height();
        control->SetCaption(c.Text);
        order.push_back(control);
    }
    // Objects made by the dialog class may have been constructed in another sequence, so the
    // children are put back into template order.
    SetChildOrder(order);
}

void TDialog::ApplyAttributes() {
    QWidget* widget = GetWidget();
    const QRect r = MapDialogRect(BaseUnits, Template->X, Template->Y, Template->Cx, Template->Cy);
    widget->setFixedSize(r.size());
    // Placed relative to the owner's client area, as the templates are laid out.
    QPoint origin(0, 0);
    // Without a parent client widget the origin stays (0, 0) and the template position counts from
    // the screen's origin.
    if (TWindow* parent = GetParent(); parent != nullptr && parent->GetClientWidget() != nullptr)
        origin = parent->GetClientWidget()->mapToGlobal(QPoint(0, 0));
    widget->move(origin + r.topLeft());
    if (Attr.Style & WS_DISABLED)
        widget->setEnabled(false);
    ApplyText();
}

QDialog* TDialog::GetDialogWidget() const { return static_cast<QDialog*>(GetWidget()); }

int TDialog::Execute() {
    if (Template == nullptr) {
        qWarning("No dialog template named \"%s\"", ResourceName.c_str());
        return -1;
    }
    // Once the program is shutting down, a dialog answers as its Cancel would without being shown.
    if (ShutdownRequested())
        return IDCANCEL;
    TBusyScope busy;
    if (!IsWindow()) {
        // Reset before Create(), because SetupWindow runs inside it and may already call
        // CloseWindow; resetting afterwards would lose that result.
        Closed = false;
        Result = IDCANCEL;
        if (!Create())
            return -1;
    }
    // Asked again because code run during Create() may have started the shutdown.
    if (ShutdownRequested())
        return IDCANCEL;
    // Goes through the IDCANCEL command so that a derived class's cancel handling still runs, and
    // does nothing once CloseWindow has been called.
    TCloser closer([this] {
        if (IsRunning()) DispatchCommand(IDCANCEL);
    });
    return CurrentModalRunner().RunDialog(*this);
}

void TDialog::CloseWindow(int result) {
    // Result and Closed are set before done(), since slots that done() triggers may ask GetResult
    // or IsRunning. With no widget, just the two fields change.
    Result = result;
    Closed = true;
    if (QDialog* dialog = GetDialogWidget())
        dialog->done(result);
}

bool TDialog::IsRunning() const { return IsWindow() && !Closed; }

void TDialog::CmOk() {
    // A refusal from CanClose leaves the dialog open with its result unchanged; CmCancel does not
    // ask.
    if (CanClose())
        CloseWindow(IDOK);
}

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

// Dispatched rather than calling CmCancel directly, so a response table that maps IDCANCEL
// elsewhere is respected.
void TDialog::EvClose() { DispatchCommand(IDCANCEL); }

const TResponseTable& TDialog::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDOK, &TDialog::CmOk),
        EvCommand(IDCANCEL, &TDialog::CmCancel),
    };
    static const TResponseTable table(&TWindow::GetResponseTable(), entries);
    return table;
}

TControl* TDialog::GetControl(int id) const { return dynamic_cast<TControl*>(ChildWithId(id)); }
TButton* TDialog::GetButton(int id) const { return dynamic_cast<TButton*>(ChildWithId(id)); }
TEdit* TDialog::GetEdit(int id) const { return dynamic_cast<TEdit*>(ChildWithId(id)); }
TListBox* TDialog::GetListBox(int id) const { return dynamic_cast<TListBox*>(ChildWithId(id)); }
TStatic* TDialog::GetStatic(int id) const { return dynamic_cast<TStatic*>(ChildWithId(id)); }
TRadioButton* TDialog::GetRadioButton(int id) const { return dynamic_cast<TRadioButton*>(ChildWithId(id)); }

int TDialog::GetItemText(int id, char* buffer, int size) const {
    if (TControl* control = GetControl(id))
        return control->GetWindowText(buffer, size);
    // A missing control reads as empty text, so the caller's buffer is terminated whenever it has
    // room for the NUL.
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return 0;
}

void TDialog::SetItemText(int id, const char* text) {
    if (TControl* control = GetControl(id))
        control->SetCaption(text);
}

// Takes ownership: the dialog must come from new and must not be used afterwards. The result is
// saved before the delete.
int ExecDialog(TDialog* dialog) {
    if (dialog == nullptr)
        return -1;
    const int result = dialog->Execute();
    delete dialog;
    return result;
}
