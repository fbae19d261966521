// SPDX-License-Identifier: MIT
#include "platform/edit.h"

#include <QCompleter>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

#include "platform/ansi.h"
#include "platform/beep.h"
#include "platform/path_field.h"

namespace {

constexpr int kMaxLineEditLength = 32767;  // Qt's own ceiling for a line edit

// Characters counted against a limit: a line break is CR LF, two.
int CountedLength(const QString& lfText) { return static_cast<int>(lfText.size() + lfText.count(QLatin1Char('\n'))); }

// The widget's own paragraph and line separators as LF.
QString SeparatorsToLf(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Single-line fields: drop what the code page cannot hold and line breaks, then keep what the user
// inserts within the limit (cut from the end of the insertion, which is where the cursor stands).
// Text the program sets is kept whole, as the old controls did.
class AnsiLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    int Limit = kDefaultEditLimit;
    bool ProgramSetting = false;

    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        bool refused = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (ansi::IsRepresentable(c) && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
                kept.append(c);
            } else {
                refused = refused || (c != QLatin1Char('\r') && c != QLatin1Char('\n'));
                if (i < pos) --newPos;
            }
        }
        const qsizetype allowed = std::max<qsizetype>(Limit, Accepted.size());
        if (!ProgramSetting && kept.size() > allowed) {
            const qsizetype excess = std::min<qsizetype>(kept.size() - allowed, newPos);
            kept.remove(newPos - excess, excess);
            newPos -= static_cast<int>(excess);
            refused = true;
        }
        if (refused && !ProgramSetting)
            Beep();
        input = kept;
        pos = newPos;
        Accepted = kept;
        return Acceptable;
    }

private:
    mutable QString Accepted;  // the text as it stood after the last change
};

// A single-line field; as a path field it answers F4, moves through the completer's list and adds
// "Browse..." to its context menu.
class LineEdit : public QLineEdit {
public:
    LineEdit(QWidget* parent, TEdit& owner) : QLineEdit(parent), Owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (Owner.IsPathField() && event->key() == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            Owner.BrowseForPath();
            return;
        }
        if (Owner.IsPathField() && platform_detail::CompletionKey(*this, *event)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!Owner.IsPathField()) {
            QLineEdit::contextMenuEvent(event);
            return;
        }
        platform_detail::ShowPathFieldMenu(Owner, *this, *event);
    }

private:
    TEdit& Owner;
};

class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(QWidget* parent, bool wantReturn) : QPlainTextEdit(parent), WantReturn(wantReturn) {}

    int Limit = kDefaultEditLimit;

    // The text with LF line breaks, every character kept (toPlainText would turn NBSP into blanks).
    QString Text() const { return SeparatorsToLf(document()->toRawText()); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Ctrl+Enter is a new line even where Enter presses the default button.
        if (enter && !WantReturn && !(event->modifiers() & Qt::ControlModifier)) {
            event->ignore();  // the dialog presses its default button
            return;
        }
        if (!isReadOnly() && enter) {
            if (Room() >= CountedLength(QStringLiteral("\n")))
                textCursor().insertText(QStringLiteral("\n"));
            else
                Beep();
            ensureCursorVisible();
            event->accept();
            return;
        }
        const QString typed = event->text();
        const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (!isReadOnly() && !control && !typed.isEmpty() && typed.at(0).isPrint()) {
            const QString fit = Fit(typed);
            if (fit != typed) {
                if (!fit.isEmpty())
                    textCursor().insertText(fit);
                event->accept();
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (isReadOnly() || source == nullptr || !source->hasText())
            return;
        const QString fit = Fit(source->text());
        if (!fit.isEmpty())
            textCursor().insertText(fit);
        ensureCursorVisible();
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->commitString().isEmpty() || isReadOnly()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(Fit(event->commitString()), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
    }

private:
    // What may still be inserted in place of the selection.
    int Room() const {
        const QString selected = SeparatorsToLf(textCursor().selectedText());
        return Limit - (CountedLength(Text()) - CountedLength(selected));
    }

    // The part of text that the code page can hold (accents composed first, as pasted text often has
    // them apart) and the limit has room for. What is refused beeps: the field never takes more than
    // it can keep.
    QString Fit(const QString& text) const {
        const QString composed = SeparatorsToLf(ansi::CrLfToLf(text)).normalized(QString::NormalizationForm_C);
        const QString wanted = ansi::KeepRepresentable(composed);
        bool refused = wanted.size() != composed.size();
        int room = Room();
        QString fit;
        for (QChar c : wanted) {
            const int cost = c == QLatin1Char('\n') ? 2 : 1;
            if (cost > room) {
                refused = true;
                break;
            }
            room -= cost;
            fit.append(c);
        }
        if (refused)
            Beep();
        return fit;
    }

    bool WantReturn;
};

}  // namespace

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit, bool multiline)
    : TControl(parent, id, text, x, y, w, h) {
    Kind = ControlKind::Edit;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    if (multiline)
        Attr.Style |= ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL;
    if (textLimit > 0)
        Limit = textLimit;
}

TEdit::TEdit(TWindow* parent, int resourceId, int textLimit) : TControl(parent, resourceId) {
    Kind = ControlKind::Edit;
    if (textLimit > 0)
        Limit = textLimit;
}

bool TEdit::IsMultiLine() const { return (Attr.Style & ES_MULTILINE) != 0; }

QWidget* TEdit::CreateWidget(QWidget* parentWidget) {
    const bool border = (Attr.Style & WS_BORDER) != 0;
    const bool readOnly = (Attr.Style & ES_READONLY) != 0;
    if (IsMultiLine()) {
        auto* edit = new MultiLineEdit(parentWidget, (Attr.Style & ES_WANTRETURN) != 0);
        edit->Limit = Limit;
        edit->setTabChangesFocus(true);
        edit->setReadOnly(readOnly);
        edit->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy((Attr.Style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const bool horizontal = (Attr.Style & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0;
        edit->setHorizontalScrollBarPolicy((Attr.Style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Without horizontal scrolling the old multi-line field wrapped at words.
        edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        Track(QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
            if (!Setting)
                NotifyParent(EN_CHANGE);
        }));
        return edit;
    }
    auto* edit = new LineEdit(parentWidget, *this);
    edit->setFrame(border);
    edit->setReadOnly(readOnly);
    auto* validator = new AnsiLineValidator(edit);
    validator->Limit = Limit;
    edit->setValidator(validator);
    edit->setMaxLength(kMaxLineEditLength);  // the validator keeps the limit
    const std::uint32_t align = Attr.Style & (ES_CENTER | ES_RIGHT);
    edit->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    if (Attr.Style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // Without ES_AUTOHSCROLL the old field refused characters at its right edge; ours scrolls, so
    // every field takes as many characters as its limit allows.
    Track(QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        if (!Setting)
            NotifyParent(EN_CHANGE);
    }));
    if (PathField)
        platform_detail::InstallPathCompleter(*edit, PathField);
    return edit;
}

void TEdit::MakePathField(PathFieldOptions options) {
    if (IsMultiLine())
        return;
    if (PathField)
        return;  // once: the completer already has its options
    PathField = std::make_shared<const PathFieldOptions>(std::move(options));
    if (auto* edit = static_cast<QLineEdit*>(GetWidget()))
        platform_detail::InstallPathCompleter(*edit, PathField);
}

QString TEdit::WidgetText() const {
    if (QWidget* widget = GetWidget()) {
        if (IsMultiLine())
            return static_cast<const MultiLineEdit*>(widget)->Text();
        return static_cast<const QLineEdit*>(widget)->text();
    }
    return IsMultiLine() ? ansi::CrLfToLf(ansi::ToQString(Title)) : ansi::ToQString(Title);
}

void TEdit::ApplyText() {
    QWidget* widget = GetWidget();
    Setting = true;
    if (IsMultiLine()) {
        static_cast<MultiLineEdit*>(widget)->setPlainText(ansi::CrLfToLf(ansi::ToQString(Title)));
    } else {
        auto* edit = static_cast<QLineEdit*>(widget);
        auto* validator = static_cast<AnsiLineValidator*>(const_cast<QValidator*>(edit->validator()));
        validator->ProgramSetting = true;
        edit->setText(ansi::ToQString(Title));
        validator->ProgramSetting = false;
    }
    Setting = false;
    if (Initialised)
        NotifyParent(EN_CHANGE);
    Initialised = true;
}

std::string TEdit::CurrentText() const {
    const QString text = WidgetText();
    return ansi::FromQString(IsMultiLine() ? ansi::LfToCrLf(text) : text);
}

int TEdit::GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }

int TEdit::GetTextLen() const { return static_cast<int>(CurrentText().size()); }

void TEdit::LimitText(int limit) {
    Limit = limit > 0 ? limit : kDefaultEditLimit;
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    if (IsMultiLine()) {
        static_cast<MultiLineEdit*>(widget)->Limit = Limit;
    } else {
        auto* edit = static_cast<QLineEdit*>(widget);
        static_cast<AnsiLineValidator*>(const_cast<QValidator*>(edit->validator()))->Limit = Limit;
    }
}

void TEdit::SetReadOnly(bool readOnly) {
    if (readOnly)
        Attr.Style |= ES_READONLY;
    else
        Attr.Style &= ~ES_READONLY;
    if (QWidget* widget = GetWidget()) {
        if (IsMultiLine())
            static_cast<MultiLineEdit*>(widget)->setReadOnly(readOnly);
        else
            static_cast<QLineEdit*>(widget)->setReadOnly(readOnly);
    }
}

bool TEdit::IsReadOnly() const { return (Attr.Style & ES_READONLY) != 0; }

void TEdit::SetSelection(int start, int end) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    if (IsMultiLine()) {
        auto* edit = static_cast<MultiLineEdit*>(widget);
        QTextCursor cursor = edit->textCursor();
        const int last = static_cast<int>(edit->document()->characterCount()) - 1;
        cursor.setPosition(std::clamp(start, 0, last));
        cursor.setPosition(std::clamp(end < 0 ? last : end, 0, last), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    } else {
        auto* edit = static_cast<QLineEdit*>(widget);
        const int length = static_cast<int>(edit->text().size());
        const int from = std::clamp(start, 0, length);
        const int to = std::clamp(end < 0 ? length : end, 0, length);
        edit->setSelection(from, to - from);
    }
}
