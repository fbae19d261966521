// SPDX-License-Identifier: MIT
#include "platform/recording_printer.h"

#include <utility>

// Stands in for a printer by appending the job calls to the caller's log and answering
// measurements from the given metrics. Measuring and page size queries leave no entry.
TRecordingPrinter::TRecordingPrinter(std::vector<TPrinterCall>& log, TRecordingMetrics metrics)
    : Log(log), Metrics(std::move(metrics)) {}

bool TRecordingPrinter::StartDoc(const char* jobName) {
    // A refused start is not logged, whereas a failing EndDoc is logged before it returns false.
    if (Metrics.RefuseStartDoc)
        return false;
    Log.push_back({TPrinterCall::Kind::StartDoc, 0, 0, jobName ? jobName : ""});
    return true;
}

TTextExtent TRecordingPrinter::GetTextExtent(const char* text, int length) {
    // With the default metrics, "abc" comes out 3 * 10 = 30 wide and 20 high.
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += GetCharWidth(static_cast<unsigned char>(text[i]));
    return {width, Metrics.LineHeight};
}

int TRecordingPrinter::GetCharWidth(unsigned char code) {
    return Metrics.CharWidth ? Metrics.CharWidth(code) : Metrics.FixedCharWidth;
}

void TRecordingPrinter::TextOut(int x, int y, const char* text, int length) {
    Log.push_back({TPrinterCall::Kind::TextOut, x, y, std::string(text, length > 0 ? length : 0)});
}

void TRecordingPrinter::NewFrame() { Log.push_back({TPrinterCall::Kind::NewFrame, 0, 0, {}}); }

bool TRecordingPrinter::EndDoc() {
    Log.push_back({TPrinterCall::Kind::EndDoc, 0, 0, {}});
    return !Metrics.FailEndDoc;
}

TPrinterFactory RecordingPrinterFactory(std::vector<TPrinterCall>& log, TRecordingMetrics metrics) {
    // The log is captured by reference, so it must stay alive as long as the factory is used.
    return [&log, metrics]() -> std::unique_ptr<TPrinterDevice> {
        return std::make_unique<TRecordingPrinter>(log, metrics);
    };
}
