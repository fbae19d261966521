// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>

// The program's icon "RCPICON".
QIcon RcpIcon();
