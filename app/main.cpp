// SPDX-License-Identifier: MIT
// Zestory's entry: one running copy per user; a second copy brings the first to the top and ends.
#include <QDir>
#include <cstdio>
#include <string>

#include "app/already_running.h"
#include "app/command_line.h"
#include "app/start_dir.h"
#include "app/zestory_app.h"
#include "app/zestory_win.h"
#include "platform/message_box.h"
#include "platform/shutdown_hook.h"
#include "platform/single_instance.h"

int main(int argc, char** argv) {
    // Answered before the application object exists, so they need no display.
    if (const auto request = InformationOptions(argc, argv)) {
        std::fputs(request->Text.c_str(), request->ExitCode == 0 ? stdout : stderr);
        return request->ExitCode;
    }
    TZestoryApp App(argc, argv);
    App.SetNewCollection(NewCollectionOption(argc, argv));

    const QString instanceName = PerUserInstanceName("TZestoryWin");
    SingleInstanceServer instance(instanceName);
    if (!instance.Start([&App] {
            if (TZestoryWin* win = App.GetZestoryWin()) win->BringWindowToTop();
        }, DisplayLocation(), [&App] {
            // What a second copy is told this one has open.
            const TZestoryWin* win = App.GetZestoryWin();
            return win ? QByteArray::fromStdString(win->GetDataDir()) : QByteArray();
        })) {
        // The running copy comes to the top where it is. A start in another directory would seem to
        // have opened that directory's collection, so this copy says which one is open; a copy on
        // another display would seem to have done nothing at all, so it also says where it is.
        RunningCopy running;
        running.Answered = SignalRunningInstance(instanceName, 3000, &running.Where, &running.Opened);
        running.SameDisplay = running.Answered && running.Where == DisplayLocation();
        const std::string here = ChooseStartLocation(QDir::currentPath().toStdString()).DataDir;
        std::fputs(AlreadyRunningNotice(running, here).c_str(), stderr);
        if (!running.SameDisplay)
            MessageBox(nullptr, AlreadyRunningElsewhere(running).c_str(), "Zestory", MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    // Ending the desktop session or a SIGTERM saves the store as Exit does.
    ShutdownHook hook([&App] {
        if (TZestoryWin* win = App.GetZestoryWin(); win && win->IsWindow()) win->CmExit();
    });
    const int status = App.Run();
    // What is left is clean-up: a signal now (a second one, say) must not turn the exit into a kill.
    hook.IgnoreFurtherSignals();
    return status;
}
