// SPDX-License-Identifier: MIT
#pragma once
#include "platform/win_constants.h"

// Every command and control id of the program, in one place. Dialog control ids are local to their
// dialog, so two dialogs may use the same number.

// Main window controls.
inline constexpr int IDC_EXIT = 101;
inline constexpr int IDC_CATEGORIES_LABEL = 102;
inline constexpr int IDC_CATEGORY_LIST = 103;
inline constexpr int IDC_RECIPES_LABEL = 104;
inline constexpr int IDC_RECIPE_LIST = 105;
// The ids from here to IDC_PRINT_RECIPE run in the same order as CM_ADD_CATEGORY to
// CM_PRINT_RECIPE, 710 lower: 106 pairs with 816, 114 with 824. Nothing here computes one from the
// other, so renumbering a control leaves its menu command where it was.
inline constexpr int IDC_ADD_CATEGORY = 106;
inline constexpr int IDC_DELETE_CATEGORY = 107;
inline constexpr int IDC_EDIT_CATEGORY = 108;
inline constexpr int IDC_VIEW_RECIPE = 109;
inline constexpr int IDC_ADD_RECIPE = 110;
inline constexpr int IDC_DELETE_RECIPE = 111;
inline constexpr int IDC_EDIT_RECIPE = 112;
inline constexpr int IDC_COPY_RECIPE = 113;
inline constexpr int IDC_PRINT_RECIPE = 114;

// Menu resource 1.
inline constexpr int IDR_MAINMENU = 1;
inline constexpr int CM_EXIT = 811;
inline constexpr int CM_SAVE_CATEGORY = 812;
inline constexpr int CM_LOAD_CATEGORY = 813;
inline constexpr int CM_SAVE_RECIPE = 814;
inline constexpr int CM_LOAD_RECIPE = 815;
inline constexpr int CM_ADD_CATEGORY = 816;
inline constexpr int CM_DELETE_CATEGORY = 817;
inline constexpr int CM_EDIT_CATEGORY = 818;
inline constexpr int CM_VIEW_RECIPE = 819;
inline constexpr int CM_ADD_RECIPE = 820;
inline constexpr int CM_DELETE_RECIPE = 821;
inline constexpr int CM_EDIT_RECIPE = 822;
inline constexpr int CM_COPY_RECIPE = 823;
inline constexpr int CM_PRINT_RECIPE = 824;
inline constexpr int CM_SEARCH_INGREDIENT = 825;
inline constexpr int CM_SEARCH_TITLE = 826;
inline constexpr int CM_RUN_VINMORA = 827;
inline constexpr int CM_RUN_PLATRIX = 828;
inline constexpr int CM_ABOUT = 829;
// Bringing whole collections in from other programs' files and writing them out.
inline constexpr int CM_IMPORT_RECIPES = 830;
inline constexpr int CM_EXPORT_RECIPES = 831;

// Progress window.
inline constexpr int IDC_PROGRESS_CANCEL = 140;

// EDITCATNAME_D
inline constexpr int IDC_CATEGORY_NAME = 850;

// EDITRECIPE_D
inline constexpr int IDC_RECIPE_TITLE = 861;
inline constexpr int IDC_RECIPE_INGREDIENTS = 862;
inline constexpr int IDC_RECIPE_DIRECTIONS = 863;
inline constexpr int IDC_LOAD_FROM_TEXT_FILE = 864;
// Outside the run 861 to 864 and equal to IDC_LOADRCP_CATEGORY. The two never meet, since one
// belongs to EDITRECIPE_D and the other to LOADRCPLIST_D; code that looks up 950 must do so in the
// right dialog.
inline constexpr int IDC_EDITRECIPE_CATEGORY = 950;

// VIEWRECIPE_D
inline constexpr int IDC_VIEW_CATEGORY = 870;
// A static text in VIEWRECIPE_D, whereas IDC_RECIPE_TITLE is an edit field in EDITRECIPE_D.
inline constexpr int IDC_VIEW_TITLE = 871;
inline constexpr int IDC_VIEW_INGREDIENTS = 872;
inline constexpr int IDC_VIEW_DIRECTIONS = 873;
inline constexpr int IDC_VIEW_PRINT = 874;

// COPYRECIPE_D
inline constexpr int IDC_COPY_FROM_CATEGORY = 880;
inline constexpr int IDC_COPY_TITLE = 881;
inline constexpr int IDC_COPY_TO_LIST = 882;

// SEARCH_D
inline constexpr int IDC_SEARCH_TEXT = 890;
inline constexpr int IDC_SEARCH_CATEGORIES = 891;
inline constexpr int IDC_SEARCH_SELECT_ALL = 892;

// SEARCHRES_D
inline constexpr int IDC_RESULTS_LIST = 900;
inline constexpr int IDC_RESULTS_VIEW = 901;
inline constexpr int IDC_RESULTS_PRINT = 902;

// SAVECAT_D
inline constexpr int IDC_SAVECAT_LIST = 910;
inline constexpr int IDC_SAVECAT_DESTINATION = 911;
// The Select All button has a different number in each dialog that offers it (892, 912, 931, 952),
// so a handler copied between dialogs needs its id changed.
inline constexpr int IDC_SAVECAT_SELECT_ALL = 912;

// LOADCATSRC_D
inline constexpr int IDC_LOADCAT_SOURCE = 920;

// LOADCATLIST_D
inline constexpr int IDC_LOADCAT_LIST = 930;
inline constexpr int IDC_LOADCAT_SELECT_ALL = 931;

// LOADSAVERCP_D
inline constexpr int IDC_PATH_LABEL = 940;
inline constexpr int IDC_PATH_FIELD = 941;

// LOADRCPLIST_D
inline constexpr int IDC_LOADRCP_CATEGORY = 950;
inline constexpr int IDC_LOADRCP_LIST = 951;
inline constexpr int IDC_LOADRCP_SELECT_ALL = 952;

// PICKRECIPE_D: which recipe of a file the recipe editor takes
inline constexpr int IDC_PICKRECIPE_SOURCE = 955;
inline constexpr int IDC_PICKRECIPE_LIST = 956;

// PRINTRECIPE_D
inline constexpr int IDC_PRINT_TO_PRINTER = 970;
// Second of the two radio buttons of PRINTRECIPE_D; the file name field 972 sits beneath it and
// belongs to this choice.
inline constexpr int IDC_PRINT_TO_FILE = 971;
inline constexpr int IDC_PRINT_FILE_NAME = 972;

// IMPORTFOUND_D
inline constexpr int IDC_IMPORT_FILES = 1000;
inline constexpr int IDC_IMPORT_ADD_FILES = 1001;
inline constexpr int IDC_IMPORT_ADD_FOLDER = 1002;
inline constexpr int IDC_IMPORT_OWN_CATEGORIES = 1003;
inline constexpr int IDC_IMPORT_ONE_CATEGORY = 1004;
inline constexpr int IDC_IMPORT_CATEGORY_NAME = 1005;
inline constexpr int IDC_IMPORT_CATEGORY_LIST = 1006;
inline constexpr int IDC_IMPORT_SUMMARY = 1007;

// IMPORTREPORT_D
inline constexpr int IDC_REPORT_SUMMARY = 1010;
inline constexpr int IDC_REPORT_CATEGORIES = 1011;
inline constexpr int IDC_REPORT_REJECTED = 1012;
inline constexpr int IDC_REPORT_SAVE_REJECTED = 1013;

// EXPORTRCP_D
inline constexpr int IDC_EXPORT_LIST = 1020;
inline constexpr int IDC_EXPORT_SELECT_ALL = 1021;
inline constexpr int IDC_EXPORT_MEALMASTER = 1022;
inline constexpr int IDC_EXPORT_JSON = 1023;

// Private message of the View Recipe dialog to its parent: print the recipe on view (sent, answered 0).
inline constexpr unsigned UM_PRINTRECIPE = WM_USER + 200;
