// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>
#include <QImage>

// The program's icon "RCPICON".
QIcon RcpIcon();
// The 32-pixel picture of "RCPICON" itself.
QImage RcpIconImage();
