// SPDX-License-Identifier: MIT
#include "platform/beep.h"

#include <QApplication>

namespace {
int g_beeps = 0;
}

// The count rises whether or not a sound is heard.
void Beep() {
    ++g_beeps;
    QApplication::beep();
}

int BeepCountForTesting() { return g_beeps; }
