// SPDX-License-Identifier: MIT
#pragma once
#include "platform/menu.h"

// Menu resource 1 of the main window.
const TMenuData& MainMenu();
