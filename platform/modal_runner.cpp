// SPDX-License-Identifier: MIT
#include "platform/modal_runner.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QIcon>
#include <QPushButton>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/ansi.h"
#include "platform/button.h"
#include "platform/dialog_units.h"
#include "platform/face_palette.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/top_level.h"
#include "platform/win_constants.h"

namespace {

// Runs dialogs, message boxes and the file chooser for real with Qt, and holds the pointer that
// decides which runner the program uses. A message passes through NewMessageBox, which turns the
// MB_ flags into icon, buttons and default button, and then through Run, which executes the box
// and turns the pressed button back into an ID. While a box or file dialog is open, a TCloser
// callback can end it for shutdown, and a local flag tells that ending from a user's answer.
QMessageBox::Icon IconFor(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

// The buttons in the order the box shows them, for MB_DEFBUTTONn.
std::vector<QMessageBox::StandardButton> ButtonOrder(unsigned flags) {
    // Keep these cases in step with ButtonsFor: ShowChoice looks up each listed button in the box
    // and uses the pointer unchecked, so a button listed here but not created there would be a
    // null dereference. The list is never empty, which lets NewMessageBox fall back to entry 0.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNO: return {QMessageBox::Yes, QMessageBox::No};
    case MB_YESNOCANCEL: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
    }
}

// The dialogs' face, and the size of their OK and Cancel buttons (dialog units).
const QColor kMessageFace(192, 192, 192);
constexpr int kButtonWidthDlu = 37;
constexpr int kButtonHeightDlu = 25;

int GlyphFor(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return 0;
    }
}

// Anything but Yes, No or Cancel counts as OK, including NoButton. Run therefore must not pass a
// box closed for shutdown through here, or a Yes/No question would come back as IDOK.
int ResultFor(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

class RealModalRunner : public ModalRunner {
public:
    int RunDialog(TDialog& dialog) override {
        QDialog* widget = dialog.GetDialogWidget();
        // With no widget, or when the dialog is no longer running, exec is skipped and the result
        // the dialog already holds is returned.
        if (widget != nullptr && dialog.IsRunning())
            widget->exec();
        return dialog.GetResult();
    }

    int ShowMessage(TWindow* owner, const std::string& text, const std::string& caption, unsigned flags) override {
        // The box is parented to the top-level window around the owner, not to the owner's own
        // widget, which may be a control inside it. Without an owner or its widget the box has no
        // parent.
        QWidget* parent = owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr;
        const std::unique_ptr<QMessageBox> box = NewMessageBox(parent, text, caption, flags);
        return Run(*box, flags);
    }
    int ShowMessageWithDetail(TWindow* owner, const std::string& text, const std::string& detail,
                              const std::string& caption, unsigned flags) override {
        QWidget* parent = owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr;
        const std::unique_ptr<QMessageBox> box = NewMessageBox(parent, text, caption, flags);
        // File names and system reasons come in the host's encoding, not the program's code page.
        box->setInformativeText(QString::fromLocal8Bit(detail));
        return Run(*box, flags);
    }

    int ShowChoice(TWindow* owner, const std::string& text, const std::string& detail, const std::string& caption,
                   unsigned flags, const std::vector<std::string>& buttonTexts) override {
        QWidget* parent = owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr;
        const std::unique_ptr<QMessageBox> box = NewMessageBox(parent, text, caption, flags);
        if (!detail.empty()) box->setInformativeText(QString::fromLocal8Bit(detail));
        const std::vector<QMessageBox::StandardButton> order = ButtonOrder(flags);
        // The style's Yes/No/Cancel pictures would say something else than the words.
        for (std::size_t i = 0; i < order.size() && i < buttonTexts.size(); ++i) {
            // Texts pair with buttons by position: for MB_YESNO, buttonTexts[0] relabels Yes and
            // buttonTexts[1] No, and pressing the first still returns IDYES. Missing texts leave
            // the remaining buttons with their standard words; surplus texts are ignored.
            QAbstractButton* button = box->button(order[i]);
            button->setText(ansi::ToQString(buttonTexts[i]));
            button->setIcon(QIcon());
        }
        return Run(*box, flags);
    }

    std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice) override {
        QWidget* parent = owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr;
        // Unlike message texts, the caption and filters here are read as UTF-8. Paths go through
        // decodeName, and encodeName on the way out, so they stay in the host's file name
        // encoding. An empty directory means the current one.
        QFileDialog dialog(parent, QString::fromStdString(choice.Caption),
                           choice.Directory.empty() ? QDir::currentPath() : QFile::decodeName(choice.Directory.c_str()));
        switch (choice.Mode) {
        case FileChoiceMode::OpenFiles:
            dialog.setFileMode(choice.Several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            break;
        case FileChoiceMode::OpenFolder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            break;
        case FileChoiceMode::SaveFile:
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // When the file will be appended to, nothing is replaced, so the overwrite question is
            // switched off.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, choice.AppendsToFile);
            break;
        }
        if (!choice.NameFilters.empty()) {
            QStringList filters;
            for (const std::string& filter : choice.NameFilters) filters << QString::fromStdString(filter);
            dialog.setNameFilters(filters);
        }
        if (!choice.DefaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(choice.DefaultSuffix));
        if (!choice.FileName.empty()) dialog.selectFile(QFile::decodeName(choice.FileName.c_str()));
        bool closedForShutdown = false;
        // The callback holds references to the flag and the dialog. Both are declared before the
        // closer and so are destroyed after it.
        TCloser closer([&] {
            closedForShutdown = true;
            dialog.reject();
        });
        std::vector<std::string> chosen;
        if (dialog.exec() != QDialog::Accepted || closedForShutdown) return chosen;
        for (const QString& file : dialog.selectedFiles()) chosen.push_back(QFile::encodeName(file).toStdString());
        return chosen;
    }

private:
    // A shutdown request closes the box with the answer that changes nothing.
    static int Run(QMessageBox& box, unsigned flags) {
        bool closedForShutdown = false;
        TCloser closer([&] {
            closedForShutdown = true;
            // NoButton only ends exec; the flag set just before makes Run return SafestAnswer
            // instead, for example IDCANCEL for MB_OKCANCEL.
            box.done(QMessageBox::NoButton);
        });
        const int button = box.exec();
        return closedForShutdown ? SafestAnswer(flags) : ResultFor(button);
    }
};

RealModalRunner& DefaultRunner() {
    static RealModalRunner runner;
    return runner;
}

// Not owned: an installed runner must outlive its installation. Null stands for the default
// runner, which is constructed on first use.
ModalRunner* Current = nullptr;

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                                           unsigned flags) {
    auto box = std::make_unique<QMessageBox>(IconFor(flags), ansi::ToQString(caption), ansi::ToQString(text),
                                             ButtonsFor(flags), parent);
    // Without this, Qt guesses the format, and a message containing something like tags could be
    // shown as rich text.
    box->setTextFormat(Qt::PlainText);
    // In the program's colours, face and buttons, as its dialogs are, whatever the desktop's theme.
    box->setFont(ProgramFont());
    SetFace(box.get(), kMessageFace);
    box->setAutoFillBackground(true);
    // Dialog units scale with the font, so the program font has to be set on the box before this
    // size is worked out.
    const QSize buttonSize = MapDialogRect(BaseUnitsOf(box->font()), 0, 0, kButtonWidthDlu, kButtonHeightDlu).size();
    for (QAbstractButton* button : box->buttons()) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (push == nullptr) continue;
        UseProgramButtonLook(push, GlyphFor(box->standardButton(button)));
        push->setMinimumSize(buttonSize);
    }
    const std::vector<QMessageBox::StandardButton> order = ButtonOrder(flags);
    // The default-button bits shifted down give a 0-based index: MB_DEFBUTTON2 is 0x100, so 1,
    // which is No for MB_YESNO. MB_DEFBUTTON3 gives 2, past the end of a two-button box, and falls
    // back to the first button.
    const std::size_t preferred = (flags & MB_DEFMASK) >> 8;
    box->setDefaultButton(order[preferred < order.size() ? preferred : 0]);
    return box;
}

ModalRunner& CurrentModalRunner() { return Current != nullptr ? *Current : DefaultRunner(); }

// Pass the returned pointer back in to undo an installation. It is null when the default was in
// use, and installing null restores exactly that, so installations can nest if undone in reverse
// order.
ModalRunner* SetModalRunner(ModalRunner* runner) {
    ModalRunner* previous = Current;
    Current = runner;
    return previous;
}
