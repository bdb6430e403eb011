// Resource and control identifiers of the module.
#pragma once

#define IDD_QUOTA_LIBRARY       3026
#define IDD_CHAPTER_NAME        3001
#define IDD_CHAPTER_RENAME      3002
#define IDD_QUOTA_EDIT          3013
#define IDR_TREE_MENU           3020
#define IDI_QUARNVALE           3030
#define IDD_SERVER_LOGIN        3040

// Quota library window
#define IDC_CHAPTER_TREE        3000
#define IDC_QUOTA_LIST          3001
#define IDC_QUOTA_GROUP         3021
#define IDC_CHAPTER_GROUP       3020
#define IDC_ADD_QUOTA           3015
#define IDC_SIZE_GRIP           3016
#define IDC_COPY_QUOTA          3017
#define IDC_DELETE_QUOTA        3018
#define IDC_MODIFY_QUOTA        3019
#define IDC_FIND_TEXT           3030
#define IDC_FIND_STATUS         3031
#define IDC_READ_ONLY           3032

// Tree context menu
#define ID_ADD_CHAPTER          3023
#define ID_ADD_SUBCHAPTER       3025
#define ID_RENAME_CHAPTER       3024
#define ID_DELETE_CHAPTER       3011

// Commands that only keys reach (see the window's key table)
#define ID_ENTER_KEY            3101
#define ID_DELETE_SELECTION     3102
#define ID_FIND_FOCUS           3103
#define ID_FIND_NEXT            3104
#define ID_FIND_PREVIOUS        3105
#define ID_SELECT_ALL_QUOTAS    3106
#define ID_CHAPTER_MENU_KEY     3107
#define ID_CLOSE_WINDOW         3108

// Chapter name and rename dialogs
#define IDC_CHAPTER_NAME        3003

// Quota edit dialog
#define IDC_QUOTA_NUMBER        3003
#define IDC_QUOTA_NAME          3011
#define IDC_QUOTA_UNIT          3014
#define IDC_CALC_UNIT           3015

// Login dialog of a team's library on a server
#define IDC_LOGIN_WHO           3041
#define IDC_LOGIN_PASSWORD      3042

#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif

// Resource type of a dialog's initial control data
#define RT_DIALOG_INIT          240
