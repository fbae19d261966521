// SPDX-License-Identifier: MIT
#include "print/printout_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/printer_device.h"

namespace {

constexpr int kTitleLine = 5;        // lines above the title
constexpr int kLinesAfterTitle = 2;  // empty lines between the title and the ingredients
constexpr int kLeftMargin = 10;      // device units
// Wrapping keeps a line's width within the page width less this many device units, and breaks it
// after at most (page width / character width) less this many characters.
constexpr int kWrapAllowance = 20;

struct Span {
    const char* Begin;
    const char* End;
    int Length() const { return static_cast<int>(End - Begin); }
    bool Empty() const { return Begin == End; }
};

// Places lines one below the other and starts a new page when the next line would pass the
// bottom of the printable area.
class LineWriter {
public:
    LineWriter(TPrinterDevice& dc, int lineHeight)
        : Dc(dc), LineHeight(lineHeight), PageHeight(dc.PageHeight()), TopMargin(kTitleLine * lineHeight),
          Y(TopMargin) {}

    void Draw(int x, Span text) {
        if (DrawnOnPage && Y + LineHeight > PageHeight) {
            Dc.NewFrame();
            Y = TopMargin;
        }
        Dc.TextOut(x, Y, text.Begin, text.Length());
        DrawnOnPage = true;
        Y += LineHeight;
    }
    void Skip(int lines = 1) { Y += lines * LineHeight; }

private:
    TPrinterDevice& Dc;
    int LineHeight;
    int PageHeight;
    int TopMargin;
    int Y;
    bool DrawnOnPage = false;
};

// The next line of `text` up to its LF, without the CR of a CR LF pair; `rest` moves past the LF.
// Returns false when no LF is left (the rest is then the last line).
bool NextLine(Span& rest, Span& line) {
    const void* lf = std::memchr(rest.Begin, '\n', static_cast<std::size_t>(rest.Length()));
    if (lf == nullptr)
        return false;
    const char* end = static_cast<const char*>(lf);
    line = {rest.Begin, end};
    if (end > rest.Begin && end[-1] == '\r')
        --line.End;
    rest.Begin = end + 1;
    return true;
}

// The width every character of a text counts as: that of its first character that is drawn.
int CharWidthOf(TPrinterDevice& dc, Span text) {
    for (const char* p = text.Begin; p < text.End; ++p)
        if (*p != '\r' && *p != '\n')
            return std::max(1, dc.GetCharWidth(static_cast<unsigned char>(*p)));
    return 1;
}

// One paragraph, broken at spaces into lines of the page's width (every character `charWidth`
// wide). The breaking space is not drawn. A stretch without a space within a line's length is cut
// at that length: the search for a space never goes back past the line's start.
void DrawWrapped(LineWriter& out, Span text, int pageWidth, int charWidth) {
    const long long fitting = pageWidth - kWrapAllowance;
    const int lineLength = std::max(1, pageWidth / charWidth - kWrapAllowance);
    const char* start = text.Begin;
    while (static_cast<long long>(text.End - start) * charWidth > fitting && text.End - start > lineLength) {
        const char* p = start + lineLength;
        const char* space = p;
        while (space > start && *space != ' ')
            --space;
        if (space > start) {
            out.Draw(kLeftMargin, {start, space});
            start = space + 1;
        } else {
            out.Draw(kLeftMargin, {start, p});
            start = p;
        }
    }
    if (start < text.End)
        out.Draw(kLeftMargin, {start, text.End});
}

// The title centred; a title wider than the page is broken at spaces into centred lines.
void DrawTitle(TPrinterDevice& dc, LineWriter& out, Span title, int pageWidth) {
    // Half the width rounded up, so an odd width stands one unit further left.
    auto centre = [pageWidth](int width) { return pageWidth / 2 - (width / 2 + width % 2); };
    const int width = dc.GetTextExtent(title.Begin, title.Length()).Width;
    if (width <= pageWidth) {
        out.Draw(centre(width), title);
        return;
    }
    const char* start = title.Begin;
    do {
        // The longest piece from `start` that fits, at least one character.
        const char* end = start + 1;
        while (end < title.End && dc.GetTextExtent(start, static_cast<int>(end + 1 - start)).Width <= pageWidth)
            ++end;
        const char* next = end;
        if (end < title.End) {
            const char* space = end;
            while (space > start && *space != ' ')
                --space;
            if (space > start) {
                end = space;
                next = space + 1;
            }
        }
        out.Draw(centre(dc.GetTextExtent(start, static_cast<int>(end - start)).Width), {start, end});
        start = next;
    } while (start < title.End);
}

// An ingredients line drawn whole; only one that would run past the printable area is wrapped.
void DrawIngredientsLine(TPrinterDevice& dc, LineWriter& out, Span line, int pageWidth, int charWidth) {
    if (line.Empty()) {
        out.Skip();
        return;
    }
    if (kLeftMargin + dc.GetTextExtent(line.Begin, line.Length()).Width <= pageWidth)
        out.Draw(kLeftMargin, line);
    else
        DrawWrapped(out, line, pageWidth, charWidth);
}

Span Whole(const char* text) { return {text, text + (text ? std::strlen(text) : 0)}; }

}  // namespace

bool PrintRecipeOn(TPrinterDevice& dc, const char* title, const char* ingredients, const char* directions) {
    if (!dc.StartDoc(kPrintJobName))
        return false;
    const int pageWidth = dc.PageWidth();
    const Span titleText = Whole(title);
    // The title's height is the line height of the whole printout.
    const int lineHeight = std::max(1, dc.GetTextExtent(titleText.Begin, titleText.Length()).Height);
    LineWriter out(dc, lineHeight);

    if (!titleText.Empty())
        DrawTitle(dc, out, titleText, pageWidth);
    else
        out.Skip();
    out.Skip(kLinesAfterTitle);

    // Each ingredients line on its own line; the directions start on the line after the last one,
    // so one empty line separates them when the ingredients end with a line end.
    Span rest = Whole(ingredients);
    const int ingredientsCharWidth = CharWidthOf(dc, rest);
    Span line{};
    while (NextLine(rest, line))
        DrawIngredientsLine(dc, out, line, pageWidth, ingredientsCharWidth);
    DrawIngredientsLine(dc, out, rest, pageWidth, ingredientsCharWidth);

    // The directions as paragraphs: a line end inside them starts a new line, an empty line stays
    // empty, and a closing line end draws nothing.
    rest = Whole(directions);
    const int charWidth = CharWidthOf(dc, rest);
    while (NextLine(rest, line)) {
        if (line.Empty())
            out.Skip();
        else
            DrawWrapped(out, line, pageWidth, charWidth);
    }
    if (!rest.Empty())
        DrawWrapped(out, rest, pageWidth, charWidth);

    dc.NewFrame();
    return dc.EndDoc();
}
