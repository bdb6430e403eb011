/*
 * Forwards to the session held by reference, which must outlive this object.
 */
#include "LibraryChangeMarker.h"

bool CLibraryChangeMarker::Read(long long& marker) { return m_database.ReadChangeMarker(marker); }
