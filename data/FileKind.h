#pragma once
// What the first bytes of a file say it is: the one header sniffing of the
// window's opening check, the library tool and the launcher.
#include <string>

enum class FileKind { Missing, Unreadable, Sqlite, Access, Other };

// By the first bytes alone (Sqlite needs its 16-byte signature, Access the
// Jet or ACE signature at offset 4).
FileKind KindOfHeader(const std::string& header);
// By the file's first bytes; Missing, Unreadable (held by another program,
// no access) or a folder (Other) without reading.
FileKind KindOfFile(const std::wstring& path);
