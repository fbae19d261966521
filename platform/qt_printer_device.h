// SPDX-License-Identifier: MIT
#pragma once
// The printer device on Qt print support: a QPrinter on the system's default printer, used without
// a dialog, drawing in the printer's own device units with a fixed-pitch font (Liberation Mono,
// 10 points), so that every character of a line has the same width.
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <memory>

#include "platform/printer_device.h"

class QPrinter;
class QPrinterInfo;

inline constexpr const char* kPrinterFontFamily = "Liberation Mono";
inline constexpr int kPrinterFontPoints = 10;

class TQtPrinterDevice : public TPrinterDevice {
public:
    explicit TQtPrinterDevice(const QPrinterInfo& printer);
    ~TQtPrinterDevice() override;

    bool StartDoc(const char* jobName) override;
    TTextExtent GetTextExtent(const char* text, int length) override;
    int GetCharWidth(unsigned char code) override;
    void TextOut(int x, int y, const char* text, int length) override;
    int PageWidth() override;
    int PageHeight() override;
    void NewFrame() override;
    bool EndDoc() override;

    // For checking a printout on paper: device units per inch, and where the printable area's
    // top-left corner lies on the sheet, in device units.
    int Resolution() const;
    QPoint PrintableOrigin() const;
    QString PrinterName() const;

private:
    std::unique_ptr<QPrinter> Printer;
    QPainter Painter;
    QFont Font;
    bool PageEnded = false;
};
