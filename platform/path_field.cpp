// SPDX-License-Identifier: MIT
#include "platform/path_field.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "platform/ansi.h"
#include "platform/edit.h"
#include "platform/file_chooser.h"
#include "platform/host_paths.h"
#include "platform/message_box.h"
#include "platform/top_level.h"

namespace platform_detail {
namespace {

// How long the typing must pause before the list is offered: longer than between the keys of a
// word, short enough to seem at once.
constexpr int kTypingPauseMs = 250;

QString HostName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string HostBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool IsBelow(const QString& path, const QString& root) {
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The absolute host directory of the folder part of a typed path.
QString TypedFolder(const QString& typed, const QString& base) {
    const QString folder = typed.left(TypedFolderLength(typed));
    const QString host = folder.isEmpty() ? base : ResolveTypedPathQ(folder, base);
    return QDir::cleanPath(QDir(host).absolutePath());
}

// Only names that the field can hold are offered: a name the code page cannot spell (or that is not
// even valid in the file system's encoding) could not be typed back to the same file.
class TypeableNames : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!parent.isValid())
            return true;  // the file system's root
        const QString name = sourceModel()->index(row, 0, parent).data(QFileSystemModel::FileNameRole).toString();
        return ansi::IsRepresentable(name) && QFile::decodeName(QFile::encodeName(name)) == name;
    }
};

// Completes the name being typed in the folder the typed text leads to, and puts back the folder
// part as the user typed it ("A:\", "~/", a relative path) with the name chosen.
class PathCompleter : public QCompleter {
public:
    PathCompleter(QObject* parent, std::shared_ptr<const PathFieldOptions> options)
        : QCompleter(parent), Options(std::move(options)) {}

    QString Folder(const QString& typed) const { return TypedFolder(typed, PathFieldBase(*Options)); }

    QStringList splitPath(const QString& typed) const override {
        const QString name = typed.mid(TypedFolderLength(typed));
        // Nothing is offered until a name is begun: a whole folder listed at every separator would
        // cover the dialog all the while a path is typed through.
        if (name.isEmpty())
            return {QString(QChar(u'\0'))};
        QStringList parts = Folder(typed).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.prepend(QStringLiteral("/"));
        parts.append(name);
        return parts;
    }

    QString pathFromIndex(const QModelIndex& index) const override {
        const QString typed = completionPrefix();
        return typed.left(TypedFolderLength(typed)) + index.data(QFileSystemModel::FileNameRole).toString();
    }

private:
    std::shared_ptr<const PathFieldOptions> Options;
};

// The entry chosen with the arrow keys in the completer's list, which the field moves through itself
// since the list never has the keyboard. Kept here by row: the list forgets its current entry whenever
// the file system's model reports news about the entries it shows.
class ListChooser : public QObject {
public:
    ListChooser(QLineEdit& line, QCompleter& completer) : QObject(&line), Completer_(&completer) {
        QObject::connect(&line, &QLineEdit::textEdited, this, [this] { Row = -1; });
        QObject::connect(completer.popup(), &QWidget::destroyed, this, [this] { Row = -1; });
        QObject::connect(completer.completionModel(), &QAbstractItemModel::modelReset, this, [this] { Show(); });
    }

    // One entry down or up; past either end nothing is chosen and the field shows what was typed.
    void Move(bool down) {
        const int rows = Completer_->completionModel()->rowCount();
        Row = Row < 0 ? (down ? 0 : rows - 1) : Row + (down ? 1 : -1);
        if (Row >= rows)
            Row = -1;
        Show();
    }
    QCompleter* Completer() const { return Completer_.data(); }
    // The path the chosen entry stands for, or a null string when none is chosen.
    QString Chosen() const {
        QAbstractItemModel* offered = Completer_->completionModel();
        if (Row < 0 || Row >= offered->rowCount())
            return {};
        const QModelIndex index = offered->index(Row, Completer_->completionColumn());
        return Completer_->pathFromIndex(static_cast<QAbstractProxyModel*>(offered)->mapToSource(index));
    }

private:
    void Show() {
        QAbstractItemModel* offered = Completer_->completionModel();
        if (Row >= offered->rowCount())
            Row = -1;
        // Nothing to clear: setting the list's entry again would put the typed text back and move the
        // cursor of a user editing in the middle of it.
        if (Row < 0 && !Completer_->popup()->currentIndex().isValid())
            return;
        Completer_->popup()->setCurrentIndex(Row < 0 ? QModelIndex() : offered->index(Row, Completer_->completionColumn()));
    }

    QPointer<QCompleter> Completer_;
    int Row = -1;
};

// The completer's list closes when the field loses the keyboard or its window closes under it.
class PopupCloser : public QObject {
public:
    PopupCloser(QLineEdit& line, QCompleter& completer)
        : QObject(&line), Completer(&completer), List(completer.popup()) {
        line.installEventFilter(this);  // after the completer's own filter, so this one comes first
    }
    // The list is a window of its own, which the completer does not take with it.
    ~PopupCloser() override { delete List.data(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::FocusOut) && Completer &&
            Completer->popup()->isVisible())
            Completer->popup()->hide();
        return false;
    }

private:
    QPointer<QCompleter> Completer;
    QPointer<QAbstractItemView> List;
};

}  // namespace

QString PathFieldBase(const PathFieldOptions& options) {
    return options.BaseDir.empty() ? QDir::currentPath() : HostName(options.BaseDir);
}

void InstallPathCompleter(QLineEdit& line, const std::shared_ptr<const PathFieldOptions>& options) {
    auto* completer = new PathCompleter(&line, options);
    auto* model = new QFileSystemModel(completer);
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot;
    if (options->Mode != FileChoiceMode::OpenFolder)
        filter |= QDir::Files;
    model->setFilter(filter);
    model->setRootPath(QString());
    auto* names = new TypeableNames(completer);
    names->setSourceModel(model);
    completer->setModel(names);
    completer->setCompletionRole(QFileSystemModel::FileNameRole);
    // Exports from old media carry upper-case names that users type in lower case, and back.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // Not the line edit's own completer, which would open the list at every key: the list is offered
    // once the typing pauses, so that a path typed (or pasted, or sent by a script) in one go is never
    // covered by lists of the folders on the way.
    completer->setWidget(&line);
    QObject::connect(completer, QOverload<const QString&>::of(&QCompleter::activated), &line,
                     [&line](const QString& path) { line.setText(path); });
    // The list is shown beside the field without taking the keyboard or the mouse from the dialog (a
    // pop-up would grab both): typing goes on in the field, and a click on a button is the button's.
    // The field moves through the list itself (CompletionKey).
    QAbstractItemView* list = completer->popup();
    list->setWindowFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    list->setAttribute(Qt::WA_ShowWithoutActivating);
    // The list is never the active window: its chosen entry is drawn as in an active one.
    QPalette colours = list->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    list->setPalette(colours);
    new PopupCloser(line, *completer);
    new ListChooser(line, *completer);

    QPointer<QLineEdit> field(&line);
    auto* pause = new QTimer(completer);
    pause->setSingleShot(true);
    pause->setInterval(kTypingPauseMs);
    // The file system is read in the background: the folder being typed in is asked for as soon as
    // the typing reaches it, and the list is offered once the typing pauses, or once the folder's
    // entries have come after that.
    QObject::connect(&line, &QLineEdit::textEdited, completer, [completer, model, pause](const QString& text) {
        completer->popup()->hide();
        model->index(completer->Folder(text));
        pause->start();
    });
    QObject::connect(pause, &QTimer::timeout, completer, [completer, field] {
        if (!field || !field->hasFocus() || !field->isVisible())
            return;
        completer->setCompletionPrefix(field->text());
        completer->complete();
    });
    QObject::connect(model, &QFileSystemModel::directoryLoaded, completer,
                     [completer, field, pause](const QString& dir) {
                         // Only for the text typed before the pause, in the folder it leads to, while
                         // the field has the keyboard.
                         if (!field || pause->isActive() || !field->hasFocus() || !field->isVisible())
                             return;
                         const QString typed = field->text();
                         if (completer->completionPrefix() != typed ||
                             QDir::cleanPath(dir) != completer->Folder(typed))
                             return;
                         completer->complete();
                     });
}

QCompleter* PathCompleterOf(QLineEdit& line) {
    for (QObject* child : line.children())
        if (auto* chooser = dynamic_cast<ListChooser*>(child))
            return chooser->Completer();
    return nullptr;
}

bool CompletionKey(QLineEdit& line, QKeyEvent& event) {
    ListChooser* chooser = nullptr;
    for (QObject* child : line.children())
        if ((chooser = dynamic_cast<ListChooser*>(child)) != nullptr)
            break;
    QCompleter* completer = chooser != nullptr ? chooser->Completer() : nullptr;
    if (completer == nullptr || !completer->popup()->isVisible() ||
        (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        chooser->Move(event.key() == Qt::Key_Down);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        completer->popup()->hide();
        const QString chosen = chooser->Chosen();
        if (chosen.isNull())
            return false;  // nothing chosen in the list: Enter is the dialog's again
        line.setText(chosen);
        return true;
    }
    case Qt::Key_Escape:
        completer->popup()->hide();
        return true;
    default:
        return false;
    }
}

void ShowPathFieldMenu(TEdit& edit, QLineEdit& line, QContextMenuEvent& event) {
    std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    menu->addSeparator();
    QAction* browse = menu->addAction(QStringLiteral("&Browse...\tF4"));
    browse->setEnabled(!line.isReadOnly() && line.isEnabled());
    QPointer<QLineEdit> field(&line);  // the dialog may be gone when the menu returns
    QAction* chosen;
    {
        TBusyScope busy;
        TCloser closer([&menu] { menu->close(); });
        chosen = menu->exec(event.globalPos());
    }
    if (chosen == browse && field && !ShutdownRequested())
        edit.BrowseForPath();
}

}  // namespace platform_detail

namespace {

// Where the file dialog starts: in the folder the field's path names or leads to (the nearest one
// that exists), with the file it names selected; else in the folder relative paths are taken from.
void StartingPlace(const QString& typed, const PathFieldOptions& options, FileChoice& choice) {
    const QString base = platform_detail::PathFieldBase(options);
    QString dir;
    if (!typed.isEmpty()) {
        const QString host = QDir::cleanPath(QDir(ResolveTypedPathQ(typed, base)).absolutePath());
        // "A:\" with no medium in the drive leads nowhere worth showing.
        if (!platform_detail::IsBelow(host, NoMediumPath())) {
            const QFileInfo info(host);
            if (info.isDir()) {
                dir = host;
            } else {
                if (options.Mode != FileChoiceMode::OpenFolder && TypedFolderLength(typed) < typed.size())
                    choice.FileName = platform_detail::HostBytes(info.fileName());
                dir = info.path();
                while (!QFileInfo(dir).isDir() && dir != QLatin1String("/"))
                    dir = QFileInfo(dir).path();
            }
        }
    }
    if (dir.isEmpty() || dir == QLatin1String("/"))
        dir = QFileInfo(base).isDir() ? base : QDir::homePath();
    choice.Directory = platform_detail::HostBytes(dir);
}

}  // namespace

void TEdit::BrowseForPath() {
    QWidget* widget = GetWidget();
    if (!PathField || widget == nullptr || IsMultiLine() || IsReadOnly() || !widget->isEnabled())
        return;
    const std::shared_ptr<const PathFieldOptions> options = PathField;
    auto* line = static_cast<QLineEdit*>(widget);
    if (QCompleter* completer = platform_detail::PathCompleterOf(*line))
        completer->popup()->hide();
    FileChoice choice;
    choice.Mode = options->Mode;
    choice.Caption = ansi::ToQString(options->Caption).toStdString();
    choice.Several = false;
    choice.AppendsToFile = options->Mode == FileChoiceMode::SaveFile;
    StartingPlace(WidgetText(), *options, choice);

    QPointer<QLineEdit> field(line);
    const std::vector<std::string> chosen = ChooseFiles(this, choice);
    if (!field)
        return;
    // The field's dialog is the active window again, with its keyboard shortcuts, also where no window
    // manager makes it so.
    if (field->isVisible()) {
        field->window()->activateWindow();
        QApplication::setActiveWindow(field->window());
    }
    if (chosen.empty())
        return;
    const QString host = platform_detail::HostName(chosen.front());
    const int kept = options->KeptChars > 0 ? options->KeptChars : Limit;
    const QString typed = TypedPathFor(host, kept);
    // The field holds Windows-1252 text within its limit: a path it cannot hold whole is refused
    // rather than put in cut or changed, which would name another file.
    std::string problem;
    if (platform_detail::HostBytes(host) != chosen.front())
        problem = "its name is not valid in the file system's encoding";
    else if (typed.isEmpty())
        problem = "it is longer than the " + std::to_string(kept) + " characters this field takes";
    else if (!ansi::IsRepresentable(typed))
        problem = "its path holds characters that cannot be typed in this field";
    if (!problem.empty()) {
        const char* text = options->Mode == FileChoiceMode::OpenFolder ? "Unable to use the chosen directory"
                                                                        : "Unable to use the chosen file";
        MessageBox(this, text, chosen.front() + ": " + problem, "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    SetText(ansi::FromQString(typed).c_str());
    line->setFocus(Qt::OtherFocusReason);
    line->end(false);
}
