// SPDX-License-Identifier: MIT
#pragma once
// The default printer as a drawing device: a print job of pages on which text is placed at device
// coordinates. Coordinates are device units relative to the printable area, y growing downwards
// and naming the top of the text. Text is Windows-1252 bytes with a length, as the program holds it.
// OpenDefaultPrinter() goes through a replaceable factory so that tests can print on a recording
// device (platform/recording_printer.h) or watch a real one.
#include <functional>
#include <memory>

struct TTextExtent {
    int Width = 0;
    int Height = 0;  // the line height of the device's font
};

class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    // Starts the job under this name (Windows-1252); false when the printer refuses it.
    virtual bool StartDoc(const char* jobName) = 0;
    // Width and height of `length` bytes of text in the device's font.
    virtual TTextExtent GetTextExtent(const char* text, int length) = 0;
    // Advance width of one character, its code taken as an unsigned 8-bit value.
    virtual int GetCharWidth(unsigned char code) = 0;
    virtual void TextOut(int x, int y, const char* text, int length) = 0;
    // Size of the printable area of a page.
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    // Ends the current page; text drawn afterwards goes on a new one.
    virtual void NewFrame() = 0;
    // Ends the job and hands it to the spooler; false when that failed.
    virtual bool EndDoc() = 0;
};

// The device that printing uses: the system's default printer unless a factory is set. Null when
// there is no default printer.
std::unique_ptr<TPrinterDevice> OpenDefaultPrinter();

// The system's default printer itself (Qt print support, no dialog); null when there is none.
std::unique_ptr<TPrinterDevice> OpenSystemDefaultPrinter();

// Test seam: OpenDefaultPrinter returns what the factory makes (it may return null for "no default
// printer"). An empty factory puts the system's printer back. Returns the factory set before.
using TPrinterFactory = std::function<std::unique_ptr<TPrinterDevice>()>;
TPrinterFactory SetPrinterFactory(TPrinterFactory factory);

// Sets a factory for as long as it lives.
class TScopedPrinterFactory {
public:
    explicit TScopedPrinterFactory(TPrinterFactory factory) : Previous(SetPrinterFactory(std::move(factory))) {}
    ~TScopedPrinterFactory() { SetPrinterFactory(std::move(Previous)); }
    TScopedPrinterFactory(const TScopedPrinterFactory&) = delete;
    TScopedPrinterFactory& operator=(const TScopedPrinterFactory&) = delete;

private:
    TPrinterFactory Previous;
};
