// SPDX-License-Identifier: MIT
#pragma once
// A printer device for tests: pages of a given size, a line height, a width for each character,
// and a record of every job operation in the order it came.
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_device.h"

struct TPrinterCall {
    enum class Kind { StartDoc, TextOut, NewFrame, EndDoc };
    Kind What = Kind::TextOut;
    int X = 0;
    int Y = 0;
    std::string Text;  // the text drawn, or the job name of StartDoc

    bool operator==(const TPrinterCall&) const = default;
};

struct TRecordingMetrics {
    int PageWidth = 1000;
    int PageHeight = 1500;
    int LineHeight = 20;
    // Width of each character; every character is this wide when not set.
    std::function<int(unsigned char)> CharWidth;
    int FixedCharWidth = 10;
    bool RefuseStartDoc = false;
    bool FailEndDoc = false;
};

class TRecordingPrinter : public TPrinterDevice {
public:
    // The calls are appended to `log`, which outlives the device (the printing code owns the device).
    TRecordingPrinter(std::vector<TPrinterCall>& log, TRecordingMetrics metrics);

    bool StartDoc(const char* jobName) override;
    TTextExtent GetTextExtent(const char* text, int length) override;
    int GetCharWidth(unsigned char code) override;
    void TextOut(int x, int y, const char* text, int length) override;
    int PageWidth() override { return Metrics.PageWidth; }
    int PageHeight() override { return Metrics.PageHeight; }
    void NewFrame() override;
    bool EndDoc() override;

private:
    std::vector<TPrinterCall>& Log;
    TRecordingMetrics Metrics;
};

// A factory for TScopedPrinterFactory that makes recording devices writing into `log`.
TPrinterFactory RecordingPrinterFactory(std::vector<TPrinterCall>& log, TRecordingMetrics metrics = {});
