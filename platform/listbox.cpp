// SPDX-License-Identifier: MIT
#include "platform/listbox.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/face_palette.h"
#include "platform/ansi.h"
#include "platform/dialog_units.h"

namespace {

constexpr int kDefaultTabStop = 32;  // dialog units between default tab stops
constexpr int kUnitsPerBaseX = 4;
constexpr int kRowPadding = 1;  // pixels above and below a row's line
constexpr int kColumnGap = 4;   // pixels at least between a column's text and the next column

std::string_view BytesOf(const char* text) { return text == nullptr ? std::string_view() : std::string_view(text); }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareCaseFolded(text.substr(0, prefix.size()), prefix) == 0;
}

// The entries' bytes, one after the other: as a string, except that room made for a whole list is
// not filled with anything first, so that whoever fills it touches each page once (for a long list,
// several threads at once).
class EntryBytes {
public:
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    std::string_view View() const { return {data_.get(), size_}; }
    char* Data() { return data_.get(); }

    // Room for n bytes in all, what is there kept; false when memory is exhausted.
    bool Reserve(std::size_t n) {
        if (n <= capacity_)
            return true;
        std::unique_ptr<char[]> bigger(new (std::nothrow) char[n]);
        if (!bigger)
            return false;
        if (size_ > 0)
            std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = n;
        return true;
    }
    // The first n bytes kept (n no more than the room made).
    void Resize(std::size_t n) { size_ = std::min(n, capacity_); }
    // Room for n more bytes, made by doubling; false when memory is exhausted.
    bool Grow(std::size_t n) { return size_ + n <= capacity_ || Reserve(std::max(size_ + n, 2 * capacity_)); }
    // Within the room made (see Grow).
    void Insert(std::size_t at, std::string_view text) {
        if (text.empty())
            return;
        std::memmove(data_.get() + at + text.size(), data_.get() + at, size_ - at);
        std::memcpy(data_.get() + at, text.data(), text.size());
        size_ += text.size();
    }
    void Erase(std::size_t at, std::size_t n) {
        if (n == 0)
            return;
        std::memmove(data_.get() + at, data_.get() + at + n, size_ - at - n);
        size_ -= n;
    }
    void Release() {
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The entries are kept as their Windows-1252 bytes, one after the other in one buffer: no object
// and no allocation per entry; the view gets a QString only for the rows it asks about.
class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    using Offset = std::uint32_t;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : Count();
    }
    // The view's layout asks for every row's index; without the generic checks through rowCount and
    // columnCount.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override {
        return column == 0 && row >= 0 && row < Count() && !parent.isValid() ? createIndex(row, 0) : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
            return {};
        return ansi::ToQString(Text(index.row()));
    }

    int Count() const { return static_cast<int>(Ends.size()); }
    std::string_view Text(int row) const {
        const std::size_t begin = Begin(row);
        return Bytes.View().substr(begin, Ends[static_cast<std::size_t>(row)] - begin);
    }

    // After every entry that compares less or equal. Lists are mostly filled in order, so the last
    // entry is tried before the binary search.
    int SortedPosition(std::string_view text) const {
        int high = Count();
        if (high == 0 || CompareListEntries(text, Text(high - 1)) >= 0)
            return high;
        int low = 0;
        --high;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (CompareListEntries(text, Text(middle)) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }
    // False when the list cannot hold the text.
    bool Insert(int row, std::string_view text) {
        if (Count() == std::numeric_limits<int>::max() ||
            text.size() > std::numeric_limits<Offset>::max() - Bytes.Size())
            return false;
        const std::size_t at = Begin(row);
        const auto length = static_cast<Offset>(text.size());
        try {
            Ends.reserve(Ends.size() + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // The room is made first, so that nothing can fail once the list is changing.
        if (!Bytes.Grow(text.size()))
            return false;
        beginInsertRows(QModelIndex(), row, row);
        Bytes.Insert(at, text);
        const auto next = Ends.insert(Ends.begin() + row, static_cast<Offset>(at + length));
        for (auto later = next + 1; later != Ends.end(); ++later)
            *later += length;
        endInsertRows();
        return true;
    }
    // Fills an empty list in one reset of the model instead of one insertion per row: `write` puts the
    // entries' bytes one after the other into room for `bytes`, and where each ends into room for
    // `count` offsets.
    bool FillInPlace(std::size_t count, std::size_t bytes, const std::function<bool(char*, Offset*)>& write) {
        if (Count() != 0 || count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
            bytes > std::numeric_limits<Offset>::max())
            return false;
        beginResetModel();
        bool ok = Bytes.Reserve(std::max<std::size_t>(bytes, 1));
        try {
            if (ok)
                Ends.resize(count);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        ok = ok && write(Bytes.Data(), Ends.data());
        // Never more than announced, and each entry ending where the one before ended or later.
        for (std::size_t i = 0; ok && i < count; ++i)
            ok = Ends[i] <= bytes && (i == 0 || Ends[i] >= Ends[i - 1]);
        if (ok) {
            Bytes.Resize(count == 0 ? 0 : Ends.back());
        } else {
            Bytes.Release();
            std::vector<Offset>().swap(Ends);
        }
        endResetModel();
        return ok;
    }
    // The same with the entries handed out one after the other by `next`.
    bool Fill(std::size_t count, std::size_t bytes, const std::function<std::string_view()>& next) {
        return FillInPlace(count, bytes, [&](char* texts, Offset* ends) {
            std::size_t used = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::string_view text = next();
                if (text.size() > bytes - used)
                    return false;
                if (!text.empty())
                    std::memcpy(texts + used, text.data(), text.size());
                used += text.size();
                ends[i] = static_cast<Offset>(used);
            }
            return true;
        });
    }
    void Remove(int row) {
        const std::size_t at = Begin(row);
        const Offset length = Ends[static_cast<std::size_t>(row)] - static_cast<Offset>(at);
        beginRemoveRows(QModelIndex(), row, row);
        Bytes.Erase(at, length);
        const auto next = Ends.erase(Ends.begin() + row);
        for (auto later = next; later != Ends.end(); ++later)
            *later -= length;
        endRemoveRows();
    }
    void Clear() {
        beginResetModel();
        const bool large = Bytes.Capacity() >= kLargeList;
        // Released, not kept: a cleared list may stay small for the rest of the session.
        Bytes.Release();
        std::vector<Offset>().swap(Ends);
        endResetModel();
#ifdef __GLIBC__
        // The allocator keeps large freed blocks for itself; a long list just left gives them back.
        if (large)
            malloc_trim(0);
#endif
    }

private:
    static constexpr std::size_t kLargeList = 1 << 20;

    std::size_t Begin(int row) const { return row == 0 ? 0 : Ends[static_cast<std::size_t>(row) - 1]; }

    EntryBytes Bytes;          // every entry's text, in list order, without separators
    std::vector<Offset> Ends;  // where each entry's text ends in Bytes
};

// Draws "a\tb" entries in columns at the tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::vector<int> StopsDlu;  // empty: every kDefaultTabStop; one: every that many
    std::vector<int> ColumnStarts;  // pixels from a row's left edge where columns start (AlignColumns)

    // A row is at least a line of the list's font high, with a pixel above and below, so that accents
    // over capitals stay inside their own row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), QFontMetrics(option.font).lineSpacing() + 2 * kRowPadding));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        PaintEntry(painter, option, index);
        if (option.state & QStyle::State_HasFocus)
            PaintFocusMark(painter, option);
    }

    // The old lists' dotted frame round the focused entry, drawn whatever the style, so keyboard use
    // always shows where it is; in the colour that reads on the entry's own background.
    static void PaintFocusMark(QPainter* painter, const QStyleOptionViewItem& option) {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QColor behind = option.palette.color(QPalette::Normal, selected ? QPalette::Highlight : QPalette::Base);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(TextColourOn(behind), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    void PaintEntry(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.contains(QLatin1Char('\t')) && ColumnStarts.empty()) {
            QStyleOptionViewItem plain = option;
            plain.state &= ~QStyle::State_HasFocus;  // our own mark instead of the style's
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.state &= ~QStyle::State_HasFocus;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const DialogBaseUnits base = BaseUnits(opt.font);
        const QRect area = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget) : opt.rect;
        const QStringList columns = text.split(QLatin1Char('\t'));
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(QPalette::Normal, (opt.state & QStyle::State_Selected)
                                                                 ? QPalette::HighlightedText
                                                                 : QPalette::Text));
        int x = 0;
        const int origin = ColumnStarts.empty() ? area.left() : option.rect.left();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (static_cast<std::size_t>(i) < ColumnStarts.size())
                x = std::max(i > 0 ? x + kColumnGap : 0, ColumnStarts[static_cast<std::size_t>(i)]);
            else if (i > 0)
                x = NextStop(x, base);
            const QRect cell(origin + x, area.top(), std::max(0, area.right() + 1 - origin - x), area.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns[i]);
            // Only a column with another after it needs its width: where the next one starts.
            if (i + 1 < columns.size())
                x += painter->fontMetrics().horizontalAdvance(columns[i]);
        }
        painter->restore();
    }

    // An entry too long for the list's width shows whole in a tooltip; one that fits shows none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        const QRect area = widget ? widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget) : opt.rect;
        const int visible = view ? std::min(area.right(), view->viewport()->width()) - area.left() : area.width();
        if (QFontMetrics(opt.font).horizontalAdvance(text) > visible)
            QToolTip::showText(event->globalPos(), text, view);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // The base units of the font the entries are drawn in, measured once per font rather than for
    // every row painted (a measure of a whole alphabet each).
    DialogBaseUnits BaseUnits(const QFont& font) const {
        if (!MeasuredFont || !(font == *MeasuredFont)) {
            MeasuredFont = font;
            Measured = BaseUnitsOf(font);
        }
        return Measured;
    }
    mutable std::optional<QFont> MeasuredFont;
    mutable DialogBaseUnits Measured{};

    int NextStop(int x, const DialogBaseUnits& base) const {
        auto px = [&](int dlu) { return dlu * base.X / kUnitsPerBaseX; };
        if (StopsDlu.size() > 1) {
            for (int stop : StopsDlu)
                if (px(stop) > x)
                    return px(stop);
        }
        const int step = std::max(1, px(StopsDlu.size() == 1 ? StopsDlu[0] : kDefaultTabStop));
        return (x / step + 1) * step;
    }
};

class ListView : public QListView {
public:
    using QListView::QListView;

    // At a fractional pixel ratio (a scale factor of 1.5, say) the entries' area, rounded out to whole
    // device pixels, would cover the right and bottom lines of the frame: it ends a pixel short.
    void KeepFrameInSight() {
        const qreal ratio = devicePixelRatioF();
        const bool fractional = ratio != static_cast<qreal>(static_cast<int>(ratio));
        setViewportMargins(0, 0, fractional ? 1 : 0, fractional ? 1 : 0);
    }

    std::function<void()> UserSelectionChanged;
    std::function<void()> DoubleClicked;
    int ProgramChanges = 0;

    void NotifySelection() {
        if (ProgramChanges == 0 && Pressing == 0 && UserSelectionChanged)
            UserSelectionChanged();
        if (Pressing > 0)
            ChangedWhilePressing = true;
    }

protected:
    // The view repaints all its rows whenever it gains or loses the focus. When that comes only of its
    // window becoming active or inactive (a dialog just shown gets the window system's focus after
    // its first paint) and the palette is the same either way, only the current row looks different:
    // its focus mark. Just that row is repainted.
    void focusInEvent(QFocusEvent* event) override { ChangeFocus(event, [&] { QListView::focusInEvent(event); }); }
    void focusOutEvent(QFocusEvent* event) override { ChangeFocus(event, [&] { QListView::focusOutEvent(event); }); }
    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate)
            return QListView::event(event);
        bool handled = false;
        OnlyTheMark(true, [&] { handled = QListView::event(event); });
        return handled;
    }

    void mousePressEvent(QMouseEvent* event) override {
        ++Pressing;
        ChangedWhilePressing = false;
        QListView::mousePressEvent(event);
        --Pressing;
        // A click on an entry tells the parent even when that entry was selected already.
        const bool onEntry = indexAt(event->position().toPoint()).isValid();
        if ((ChangedWhilePressing || onEntry) && ProgramChanges == 0 && UserSelectionChanged)
            UserSelectionChanged();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid()) {
            QListView::mouseDoubleClickEvent(event);
            return;
        }
        if (selectionMode() == QAbstractItemView::SingleSelection && !selectionModel()->isRowSelected(index.row(), {}))
            mousePressEvent(event);
        if (DoubleClicked)
            DoubleClicked();
        event->accept();
    }

private:
    template <class Base>
    void ChangeFocus(QFocusEvent* event, const Base& base) {
        OnlyTheMark(event->reason() == Qt::ActiveWindowFocusReason, base);
    }
    template <class Base>
    void OnlyTheMark(bool activation, const Base& base) {
        const bool onlyTheMark = activation && palette().isEqual(QPalette::Active, QPalette::Inactive);
        QWidget* rows = viewport();
        if (!onlyTheMark || rows->testAttribute(Qt::WA_UpdatesDisabled)) {
            base();
            return;
        }
        rows->setAttribute(Qt::WA_UpdatesDisabled, true);
        base();
        rows->setAttribute(Qt::WA_UpdatesDisabled, false);
        if (currentIndex().isValid())
            rows->update(visualRect(currentIndex()));
    }

    int Pressing = 0;
    bool ChangedWhilePressing = false;
};

ListView* ViewOf(QWidget* widget) { return static_cast<ListView*>(widget); }
const ListView* ViewOf(const QWidget* widget) { return static_cast<const ListView*>(widget); }
ListModel* ModelOf(const QWidget* widget) { return static_cast<ListModel*>(ViewOf(widget)->model()); }

// Program changes to the list tell the parent nothing.
class ProgramChange {
public:
    explicit ProgramChange(QWidget* widget) : View(ViewOf(widget)) { ++View->ProgramChanges; }
    ~ProgramChange() { --View->ProgramChanges; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    ListView* View;
};

}  // namespace

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h) : TControl(parent, id, nullptr, x, y, w, h) {
    Kind = ControlKind::ListBox;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_STANDARD;
}

TListBox::TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) { Kind = ControlKind::ListBox; }

QWidget* TListBox::CreateWidget(QWidget* parentWidget) {
    auto* view = new ListView(parentWidget);
    auto* model = new ListModel(view);
    view->setModel(model);
    view->setItemDelegate(new TabStopDelegate(view));
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy((Attr.Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setFrameShape((Attr.Style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    if (Attr.Style & WS_BORDER)
        view->KeepFrameInSight();
    if (Attr.Style & LBS_MULTIPLESEL)
        view->setSelectionMode(QAbstractItemView::MultiSelection);
    else if (Attr.Style & LBS_EXTENDEDSEL)
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (Attr.Style & LBS_NOTIFY) {
        view->UserSelectionChanged = [this] { NotifyParent(LBN_SELCHANGE); };
        view->DoubleClicked = [this] { NotifyParent(LBN_DBLCLK); };
    }
    Track(QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                           [view] { view->NotifySelection(); }));
    return view;
}

void TListBox::ApplyCtlColor(const TCtlColor& colours) {
    const std::optional<QColor> fill = colours.Brush ? colours.Brush : colours.TextBackground;
    if (!fill)
        return;
    QWidget* widget = GetWidget();
    // The list's own field takes the face colour, as its parent asked.
    SetFace(widget, *fill, *fill);
}

int TListBox::AddString(const char* text) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return LB_ERR;
    ListModel* model = ModelOf(widget);
    const std::string_view item = BytesOf(text);
    const int row = (Attr.Style & LBS_SORT) ? model->SortedPosition(item) : model->Count();
    ProgramChange guard(widget);
    return model->Insert(row, item) ? row : LB_ERR;
}

int TListBox::Compare(std::string_view a, std::string_view b) { return CompareListEntries(a, b); }

bool TListBox::FillList(std::size_t count, std::size_t bytes, const std::function<std::string_view()>& next) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    ProgramChange guard(widget);
    return ModelOf(widget)->Fill(count, bytes, next);
}

bool TListBox::FillListInPlace(std::size_t count, std::size_t bytes,
                               const std::function<bool(char* texts, std::uint32_t* ends)>& write) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    ProgramChange guard(widget);
    return ModelOf(widget)->FillInPlace(count, bytes, write);
}

int TListBox::InsertString(const char* text, int index) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return LB_ERR;
    ListModel* model = ModelOf(widget);
    if (index < -1 || index > model->rowCount())
        return LB_ERR;
    const int row = index == -1 ? model->rowCount() : index;
    ProgramChange guard(widget);
    return model->Insert(row, BytesOf(text)) ? row : LB_ERR;
}

int TListBox::DeleteString(int index) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return LB_ERR;
    ListModel* model = ModelOf(widget);
    if (index < 0 || index >= model->rowCount())
        return LB_ERR;
    const std::vector<int> before = GetSelIndexes();
    ProgramChange guard(widget);
    model->Remove(index);
    // The view would move the selection to a neighbour; the entries selected before stay the
    // only ones selected, so deleting the selected entry leaves none.
    std::vector<int> kept;
    for (int row : before)
        if (row != index)
            kept.push_back(row < index ? row : row - 1);
    if (GetSelIndexes() != kept) {
        QItemSelectionModel* selection = ViewOf(widget)->selectionModel();
        QItemSelection rows;
        for (int row : kept)
            rows.select(model->index(row, 0), model->index(row, 0));
        selection->select(rows, QItemSelectionModel::ClearAndSelect);
    }
    return model->rowCount();
}

void TListBox::ClearList() {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    ProgramChange guard(widget);
    ModelOf(widget)->Clear();
}

int TListBox::GetCount() const {
    const QWidget* widget = GetWidget();
    return widget ? ModelOf(widget)->Count() : 0;
}

int TListBox::GetString(char* buffer, int size, int index) const {
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::string_view text = ModelOf(GetWidget())->Text(index);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int TListBox::GetStringLen(int index) const {
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    return static_cast<int>(ModelOf(GetWidget())->Text(index).size());
}

int TListBox::FindString(const char* text, int startIndex) const {
    const int count = GetCount();
    if (count == 0)
        return LB_ERR;
    const ListModel* model = ModelOf(GetWidget());
    const std::string_view prefix = BytesOf(text);
    const int first = (startIndex < -1 || startIndex >= count) ? 0 : startIndex + 1;
    for (int n = 0; n < count; ++n) {
        const int row = (first + n) % count;
        if (StartsWithFolded(model->Text(row), prefix))
            return row;
    }
    return LB_ERR;
}

int TListBox::GetSelIndex() const {
    const QWidget* widget = GetWidget();
    if (widget == nullptr)
        return LB_ERR;
    const QListView* view = ViewOf(widget);
    if (IsMultipleSel()) {
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? current.row() : LB_ERR;
    }
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    return selected.isEmpty() ? LB_ERR : selected.first().row();
}

int TListBox::SetSelIndex(int index) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return LB_ERR;
    ListView* view = ViewOf(widget);
    ProgramChange guard(widget);
    if (index < 0 || index >= GetCount()) {
        view->selectionModel()->clearSelection();
        return LB_ERR;
    }
    const QModelIndex target = view->model()->index(index, 0);
    view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(target);
    return index;
}

bool TListBox::IsMultipleSel() const { return (Attr.Style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int TListBox::GetSelCount() const { return static_cast<int>(GetSelIndexes().size()); }

// From the selection's ranges: asking the model row by row whether each is selected walks every range
// for every row, which a list of some hundred entries chosen one by one makes slow.
std::vector<int> TListBox::GetSelIndexes() const {
    std::vector<int> rows;
    if (const QWidget* widget = GetWidget())
        for (const QItemSelectionRange& range : ViewOf(widget)->selectionModel()->selection())
            if (range.isValid())
                for (int row = range.top(); row <= range.bottom(); ++row)
                    rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TListBox::GetSelIndexes(int* indexes, int maxCount) const {
    const std::vector<int> rows = GetSelIndexes();
    const int n = std::min<int>(maxCount, static_cast<int>(rows.size()));
    std::copy_n(rows.begin(), std::max(0, n), indexes);
    return std::max(0, n);
}

bool TListBox::GetSel(int index) const {
    const QWidget* widget = GetWidget();
    return widget != nullptr && index >= 0 && index < GetCount() &&
           ViewOf(widget)->selectionModel()->isRowSelected(index, QModelIndex());
}

int TListBox::SetSel(int index, bool select) {
    if (index == -1)
        return SetSelItemRange(select, 0, GetCount() - 1);
    return SetSelItemRange(select, index, index);
}

int TListBox::SetSelItemRange(bool select, int first, int last) {
    QWidget* widget = GetWidget();
    const int count = GetCount();
    if (widget == nullptr || !IsMultipleSel() || first < 0 || last >= count || first > last)
        return count == 0 && first == 0 && last == -1 ? 0 : LB_ERR;
    QAbstractItemModel* model = ViewOf(widget)->model();
    ProgramChange guard(widget);
    const QItemSelection range(model->index(first, 0), model->index(last, 0));
    ViewOf(widget)->selectionModel()->select(range, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return 0;
}

void TListBox::AlignColumns(const std::vector<int>& starts) {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    QListView* view = ViewOf(widget);
    const int left = widget->x() + view->viewport()->x();
    std::vector<int> columns;
    for (int x : starts) columns.push_back(std::max(0, x - left));
    static_cast<TabStopDelegate*>(view->itemDelegate())->ColumnStarts = columns;
    widget->update();
}

bool TListBox::SetTabStops(int count, const int* tabs) {
    QWidget* widget = GetWidget();
    if (widget == nullptr || count < 0 || (count > 0 && tabs == nullptr))
        return false;
    auto* delegate = static_cast<TabStopDelegate*>(ViewOf(widget)->itemDelegate());
    delegate->StopsDlu.assign(tabs, tabs + count);
    widget->update();
    return true;
}
