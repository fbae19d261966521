// SPDX-License-Identifier: MIT
#pragma once
#include "platform/application.h"

class TZestoryWin;

// The application object: its one job is to make the main window.
class TZestoryApp : public TApplication {
public:
    TZestoryApp(int& argc, char** argv) : TApplication("Zestory", argc, argv) {}
    void InitMainWindow() override;
    TZestoryWin* GetZestoryWin() const;
    // The desktop's launcher has just made the collection (its option --new-collection).
    void SetNewCollection(bool isNew) { NewCollection = isNew; }

private:
    bool NewCollection = false;
};
