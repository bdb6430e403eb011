#include "PostgresErrorKind.h"

DbErrorKind PostgresErrorKind(const std::wstring& state) {
    auto classIs = [&](const wchar_t* prefix) { return state.compare(0, 2, prefix) == 0; };
    // 57P01-03: the server shut down or an administrator ended the session.
    if (classIs(L"08") || state == L"57P01" || state == L"57P02" || state == L"57P03") return DbErrorKind::ConnectionLost;
    if (state == L"42501" || classIs(L"28")) return DbErrorKind::Denied;
    if (classIs(L"23")) return DbErrorKind::Constraint;
    // Lock timeout, deadlock, serialization failure: another user holds the rows.
    if (state == L"55P03" || state == L"40P01" || state == L"40001") return DbErrorKind::Busy;
    if (state == L"25006") return DbErrorKind::ReadOnly;
    if (state == L"53100") return DbErrorKind::DiskFull;
    if (state == L"42P01" || state == L"42703" || classIs(L"XX")) return DbErrorKind::Damaged;
    if (classIs(L"58")) return DbErrorKind::InputOutput;
    return DbErrorKind::Other;
}
