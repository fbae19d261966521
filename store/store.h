// SPDX-License-Identifier: MIT
#pragma once
// Everything the program uses of the store.
#include "store/category_index.h"
#include "store/file_layer.h"
#include "store/file_utils.h"
#include "store/limits.h"
#include "store/recipe_index.h"
#include "store/records.h"
#include "store/recovery.h"
#include "store/store_paths.h"
#include "store/store_state.h"
