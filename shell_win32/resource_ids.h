// The program's resources and command numbers, shared by quelm.rc and the code.
#pragma once

#define QUELM_ICON 1
#define QUELM_TOOLBAR_PICTURES 101
#define QUELM_ABOUT_PICTURE 102
#define QUELM_ACCELERATORS 103

// Commands of the toolbar and the keys; above IDOK and IDCANCEL.
#define QUELM_COMMAND_OPEN 201
#define QUELM_COMMAND_REPACK 202
#define QUELM_COMMAND_ABOUT 203
#define QUELM_COMMAND_QUIT 204
#define QUELM_COMMAND_KEYS 205
#define QUELM_COMMAND_FIND 206
#define QUELM_COMMAND_REPLACE 207
#define QUELM_COMMAND_EXPORT_PICTURES 208
// The File menu's recent files: "No recent files", then the files, newest first.
#define QUELM_COMMAND_NO_RECENT 300
#define QUELM_COMMAND_RECENT 301
