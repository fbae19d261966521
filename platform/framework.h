// SPDX-License-Identifier: MIT
#pragma once
// Everything a window or dialog class of the program is written against.
#include "platform/ansi.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/frame_window.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "platform/response_table.h"
#include "platform/static.h"
#include "platform/win_constants.h"
#include "platform/window.h"
