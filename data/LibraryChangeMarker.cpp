#include "LibraryChangeMarker.h"

bool CLibraryChangeMarker::Read(long long& marker) {
    // A recordset of its own: the session's slots may be in use by a caller.
    CRecordset pragma;
    if (!m_database.OpenRecordset(&pragma, "PRAGMA data_version")) return false;
    bool read = pragma.GetInteger(0, marker);
    pragma.Close();
    if (!read) m_database.NoteError("the library's change marker cannot be read");
    return read;
}
