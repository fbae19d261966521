// SPDX-License-Identifier: MIT
#include "platform/top_level.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace {

int BusyDepth = 0;
std::vector<TCloser*> OpenClosers;  // outermost first
bool Requested = false;
std::function<void()> PendingWork;
bool PostedRun = false;

void RunPendingWork();

// The work waits for the message loop: the code that was busy may still have a step to finish
// before it returns there.
void PostRun() {
    if (PostedRun || QCoreApplication::instance() == nullptr) return;
    PostedRun = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        PostedRun = false;
        RunPendingWork();
    }, Qt::QueuedConnection);
}

void RunPendingWork() {
    if (!PendingWork) return;
    // Delivered inside something that is still busy: it runs again when that has returned.
    if (BusyDepth > 0) return;
    std::function<void()> work = std::move(PendingWork);
    PendingWork = nullptr;
    work();
}

}  // namespace

TBusyScope::TBusyScope() { ++BusyDepth; }

TBusyScope::~TBusyScope() {
    if (--BusyDepth == 0 && PendingWork) PostRun();
}

TCloser::TCloser(std::function<void()> close) : Close(std::move(close)) { OpenClosers.push_back(this); }

TCloser::~TCloser() { OpenClosers.erase(std::remove(OpenClosers.begin(), OpenClosers.end(), this), OpenClosers.end()); }

void RequestShutdown(std::function<void()> atTopLevel) {
    if (Requested) return;
    Requested = true;
    PendingWork = std::move(atTopLevel);
    // Innermost first: a message box over a dialog closes before the dialog. Closing one may end
    // others, so each is looked up again before it is closed.
    const std::vector<TCloser*> open = OpenClosers;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        TCloser* closer = *it;
        if (std::find(OpenClosers.begin(), OpenClosers.end(), closer) == OpenClosers.end()) continue;
        // Only the first request gets here, so each closer is closed once.
        if (closer->Close) closer->Close();
    }
    if (BusyDepth == 0)
        RunPendingWork();
}

bool ShutdownRequested() { return Requested; }

void ResetShutdownRequest() {
    Requested = false;
    PendingWork = nullptr;
}
