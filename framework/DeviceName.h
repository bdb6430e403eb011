#pragma once
// Names that Windows gives to devices (CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9, and the console's CONIN$/CONOUT$), in any letter case and with
// any extension: opening such a "file" opens the device instead, which may
// wait for a serial line forever. Every path a library is read from or
// written to passes this check before anything is opened.
#include <string>

#include "CString.h"

// The first path component (split at '\' and '/') that names a device, or
// an empty text when there is none.
std::wstring ReservedDeviceIn(const std::wstring& path);
// The same for text in the ANSI code page.
std::wstring ReservedDeviceIn(const CString& path);
