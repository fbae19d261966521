// SPDX-License-Identifier: MIT
#include "platform/printer_device.h"

#include <utility>

namespace {
// Holds the one replaceable printer factory, created on first use; while it is empty, opening the
// default printer goes to the system's own.
TPrinterFactory& Factory() {
    static TPrinterFactory factory;
    return factory;
}
}  // namespace

std::unique_ptr<TPrinterDevice> OpenDefaultPrinter() {
    if (Factory())
        return Factory()();
    return OpenSystemDefaultPrinter();
}

TPrinterFactory SetPrinterFactory(TPrinterFactory factory) { return std::exchange(Factory(), std::move(factory)); }
