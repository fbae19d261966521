// SPDX-License-Identifier: MIT
#include "platform/qt_printer_device.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <string_view>

#include "platform/ansi.h"

namespace {
// Prints through Qt by keeping one painter open on the printer from StartDoc to EndDoc. Text given
// as a pointer and length goes through one conversion, so a null pointer or a length of zero or
// less counts as empty text. Measuring uses the same font and printer as drawing, so it also works
// before StartDoc. NewFrame only sets a flag, which the next TextOut acts on.
QString Text(const char* text, int length) {
    if (text == nullptr || length <= 0)
        return {};
    return ansi::ToQString(std::string_view(text, static_cast<std::size_t>(length)));
}
}  // namespace

TQtPrinterDevice::TQtPrinterDevice(const QPrinterInfo& printer)
    : Printer(std::make_unique<QPrinter>(printer, QPrinter::HighResolution)), Font(kPrinterFontFamily) {
    Font.setPointSize(kPrinterFontPoints);
    Font.setStyleHint(QFont::Monospace);
    Font.setFixedPitch(true);
    Font.setKerning(false);
}

TQtPrinterDevice::~TQtPrinterDevice() {
    // A job that was not ended is incomplete: it is withdrawn rather than printed half-made.
    if (Painter.isActive()) {
        // The abort comes before end(), because ending the painter would complete the job.
        Printer->abort();
        Painter.end();
    }
}

bool TQtPrinterDevice::StartDoc(const char* jobName) {
    Printer->setDocName(ansi::ToQString(jobName));
    if (!Painter.begin(Printer.get()))
        return false;
    // begin() resets the painter to its defaults, so the font has to be set again for each job.
    Painter.setFont(Font);
    PageEnded = false;
    return true;
}

TTextExtent TQtPrinterDevice::GetTextExtent(const char* text, int length) {
    QFontMetrics metrics(Font, Printer.get());
    return {metrics.horizontalAdvance(Text(text, length)), metrics.height()};
}

int TQtPrinterDevice::GetCharWidth(unsigned char code) {
    const char byte = static_cast<char>(code);
    return QFontMetrics(Font, Printer.get()).horizontalAdvance(Text(&byte, 1));
}

void TQtPrinterDevice::TextOut(int x, int y, const char* text, int length) {
    if (!Painter.isActive())
        return;
    // The page break waits for the first text of the next page, so a NewFrame after the last page
    // adds no blank sheet. Two NewFrame calls with no text between them give one break.
    if (PageEnded) {
        Printer->newPage();
        PageEnded = false;
    }
    // Qt places text by its baseline; the device's y is the top of the text.
    Painter.drawText(QPoint(x, y + QFontMetrics(Font, Printer.get()).ascent()), Text(text, length));
}

int TQtPrinterDevice::PageWidth() { return Printer->width(); }
int TQtPrinterDevice::PageHeight() { return Printer->height(); }

void TQtPrinterDevice::NewFrame() { PageEnded = true; }

bool TQtPrinterDevice::EndDoc() {
    if (!Painter.isActive())
        return false;
    const bool ended = Painter.end();
    return ended && Printer->printerState() != QPrinter::Error;
}

int TQtPrinterDevice::Resolution() const { return Printer->resolution(); }

QPoint TQtPrinterDevice::PrintableOrigin() const {
    const QRectF page = Printer->pageRect(QPrinter::DevicePixel);
    const QRectF paper = Printer->paperRect(QPrinter::DevicePixel);
    return (page.topLeft() - paper.topLeft()).toPoint();
}

QString TQtPrinterDevice::PrinterName() const { return Printer->printerName(); }

std::unique_ptr<TPrinterDevice> OpenSystemDefaultPrinter() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(printer);
}
