/*
 * Runs an SQL text through ODBC and hands out its rows one by one, while the driver delivers them
 * in blocks of kBlockRows. Execute binds the parameters, runs the text and moves to the wanted
 * result; DescribeColumns and BindColumns then give each column arrays for a block. Step walks
 * these arrays and fetches again when they are used up. Blobs and texts too long for a cell are
 * read with SQLGetData when their row becomes current. The column getters read row m_current, so
 * they need a Step that returned Row.
 */
#include "OdbcStatement.h"

#include <cwchar>

std::unique_ptr<COdbcStatement> COdbcStatement::Make(SQLHDBC dbc) {
    std::unique_ptr<COdbcStatement> statement(new COdbcStatement());
    statement->m_handle.reset(new COdbcStatementHandle(dbc));
    if (!statement->m_handle->Get()) return nullptr;
    return statement;
}

// Must come right after the failed call: the next ODBC call on the handle discards its
// diagnostics.
void COdbcStatement::NoteFailure() {
    m_failure = OdbcDiagnostics(SQL_HANDLE_STMT, m_handle->Get());
    m_state = OdbcState(SQL_HANDLE_STMT, m_handle->Get());
    if (m_note) m_note(m_failure, m_state);
}

// `passedOver` is the number of results to skip before the columns are described: for a text of
// two statements with a result each, 1 reaches the second.
bool COdbcStatement::Execute(const std::wstring& sql, const std::vector<OdbcParameter>& parameters, size_t passedOver) {
    SQLHSTMT handle = m_handle->Get();
    // The buffers stay in place until the statement has run.
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const OdbcParameter& value = parameters[i];
        SQLUSMALLINT position = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc;
        if (value.kind == OdbcParameter::Integer) {
            lengths[i] = 0;
            rc = SQLBindParameter(handle, position, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  const_cast<long long*>(&value.integer), 0, &lengths[i]);
        } else {
            bool isNull = value.kind == OdbcParameter::Null;
            // Lengths are in bytes: three UTF-16 units are 6. SQL_NULL_DATA is negative, hence the
            // test that passes 0 as the buffer length below.
            lengths[i] = isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(value.text.size() * sizeof(wchar_t));
            // Drivers may refuse a column size of 0, so an empty text is declared with size 1.
            SQLULEN size = value.text.empty() ? 1 : value.text.size();
            rc = SQLBindParameter(handle, position, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0,
                                  const_cast<wchar_t*>(value.text.c_str()), lengths[i] < 0 ? 0 : lengths[i], &lengths[i]);
        }
        if (!OdbcSucceeded(rc)) {
            NoteFailure();
            return false;
        }
    }
    SQLRETURN rc = SQLExecDirectW(handle, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.c_str())), SQL_NTS);
    // SQL_NO_DATA is what an UPDATE or DELETE that touched no row returns, and is no failure.
    if (!OdbcSucceeded(rc) && rc != SQL_NO_DATA) {
        NoteFailure();
        return false;
    }
    // The count belongs to the current result, so it is taken before moving to another.
    NoteRowCount();
    for (size_t i = 0; i < passedOver; ++i) {
        if (!NextResult()) return false;
    }
    return DescribeColumns();
}

void COdbcStatement::NoteRowCount() {
    SQLLEN count = 0;
    // ODBC gives -1 where the count is not known; that and a failed call both become 0.
    m_rowCount = OdbcSucceeded(SQLRowCount(m_handle->Get(), &count)) && count > 0 ? count : 0;
}

// Two answers: false means that a statement failed, while true with `more` false means that the
// results are at their end.
bool COdbcStatement::Advance(bool& more) {
    // The driver has every result of the text already: no round trip. A
    // statement of it that failed is told here.
    SQLRETURN rc = SQLMoreResults(m_handle->Get());
    more = rc != SQL_NO_DATA;
    if (more && !OdbcSucceeded(rc)) {
        NoteFailure();
        return false;
    }
    if (more) NoteRowCount();
    return true;
}

bool COdbcStatement::NextResult() {
    bool more = false;
    if (!Advance(more)) return false;
    // Here the caller counts on another result, so running out of them is told as an error. The
    // driver has no diagnostics for it, hence the text and the general state HY000 set by hand.
    if (!more) {
        m_failure = L"a statement of the text gave no result";
        m_state = L"HY000";
        if (m_note) m_note(m_failure, m_state);
    }
    return more;
}

// Goes through all remaining results and leaves their rows unread. The first count is that of the
// result already current; a text of three statements with a result each gives three counts.
bool COdbcStatement::PassResults(std::vector<long long>& counts) {
    counts.assign(1, m_rowCount);
    for (bool more = true;;) {
        if (!Advance(more)) return false;
        if (!more) return true;
        counts.push_back(m_rowCount);
    }
}

bool COdbcStatement::DescribeColumns() {
    SQLSMALLINT count = 0;
    if (!OdbcSucceeded(SQLNumResultCols(m_handle->Get(), &count))) {
        NoteFailure();
        return false;
    }
    // A statement without a result set, such as an INSERT, has 0 columns: nothing is bound, and
    // Step returns Done at once.
    m_columns.resize(static_cast<size_t>(count));
    // The name and the type only: asked for a column's type or nullability
    // (SQLDescribeCol), psqlODBC reads the table's columns from the server's
    // catalogue, a round trip of its own per table and session.
    for (SQLSMALLINT i = 0; i < count; ++i) {
        wchar_t name[256] = {};
        SQLSMALLINT nameBytes = 0;
        SQLLEN type = 0;
        SQLUSMALLINT position = static_cast<SQLUSMALLINT>(i + 1);
        // The W function takes the size of the name buffer in bytes, not in characters.
        if (!OdbcSucceeded(SQLColAttributeW(m_handle->Get(), position, SQL_DESC_NAME, name, sizeof name, &nameBytes, nullptr)) ||
            !OdbcSucceeded(SQLColAttributeW(m_handle->Get(), position, SQL_DESC_TYPE, nullptr, 0, nullptr, &type))) {
            NoteFailure();
            return false;
        }
        Column& column = m_columns[static_cast<size_t>(i)];
        column.name = name;
        switch (type) {
        case SQL_BIGINT: case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIT:
            column.kind = DbValueType::Integer; break;
        case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL: column.kind = DbValueType::Real; break;
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: column.kind = DbValueType::Blob; break;
        // Whatever is not listed, decimals and dates among them, is converted to text by the
        // driver.
        default: column.kind = DbValueType::Text; break;
        }
    }
    return count == 0 || BindColumns();
}

bool COdbcStatement::BindColumns() {
    SQLHSTMT handle = m_handle->Get();
    // From here on each SQLFetch fills up to kBlockRows rows and writes their number into
    // m_fetched. The driver keeps the addresses of m_fetched and of the column arrays, so neither
    // may move or be resized while rows are fetched.
    if (!OdbcSucceeded(SQLSetStmtAttrW(handle, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlockRows), 0)) ||
        !OdbcSucceeded(SQLSetStmtAttrW(handle, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0))) {
        NoteFailure();
        return false;
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        SQLUSMALLINT position = static_cast<SQLUSMALLINT>(i + 1);
        // Until a fetch writes to it, a row reads as null.
        column.indicators.assign(kBlockRows, SQL_NULL_DATA);
        SQLRETURN rc = SQL_SUCCESS;
        switch (column.kind) {
        case DbValueType::Integer:
            column.integers.assign(kBlockRows, 0);
            rc = SQLBindCol(handle, position, SQL_C_SBIGINT, column.integers.data(), 0, column.indicators.data());
            break;
        case DbValueType::Real:
            column.reals.assign(kBlockRows, 0);
            rc = SQLBindCol(handle, position, SQL_C_DOUBLE, column.reals.data(), 0, column.indicators.data());
            break;
        case DbValueType::Text:
            // One flat array for the block: the text of row r starts at r * kTextCell, where
            // ColumnText looks for it.
            column.texts.assign(kBlockRows * kTextCell, 0);
            rc = SQLBindCol(handle, position, SQL_C_WCHAR, column.texts.data(), kTextCell * sizeof(wchar_t), column.indicators.data());
            break;
        default: break;  // blobs are read apart, row by row
        }
        if (!OdbcSucceeded(rc)) {
            NoteFailure();
            return false;
        }
    }
    return true;
}

CDbStatement::StepResult COdbcStatement::Step() {
    if (m_columns.empty()) return Done;
    // With 3 rows fetched, m_current goes 0, 1, 2; then 2 + 1 is no longer below 3 and the next
    // block is fetched.
    if (m_started && m_current + 1 < m_fetched) {
        ++m_current;
    } else {
        // Cleared before the fetch, so that one that ends or fails leaves no old rows to walk.
        m_fetched = 0;
        m_current = 0;
        SQLRETURN rc = SQLFetch(m_handle->Get());
        if (rc == SQL_NO_DATA) return Done;
        if (!OdbcSucceeded(rc)) {
            NoteFailure();
            return Failed;
        }
        m_started = true;
        if (m_fetched == 0) return Done;
    }
    // Long values are read before the row is handed out, so a failure shows in Step and not in a
    // getter.
    return ReadRowApart() ? Row : Failed;
}

bool COdbcStatement::FitsItsCell(const Column& column) const {
    if (column.kind == DbValueType::Blob) return false;
    if (column.kind != DbValueType::Text) return true;
    // The indicator is the full length in bytes, even if the text was cut to fit. The zero at the
    // end needs room too, so a length equal to the cell's size does not fit. A negative length
    // other than null, such as SQL_NO_TOTAL, is unknown and is read apart.
    SQLLEN length = Indicator(column);
    return length == SQL_NULL_DATA || (length >= 0 && static_cast<size_t>(length) < kTextCell * sizeof(wchar_t));
}

bool COdbcStatement::ReadRowApart() {
    // One SQLSetPos serves all columns of the row. It counts rows from 1, so m_current 2 is row 3;
    // a block of a single row needs no call.
    bool positioned = false;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        column.readApart = !FitsItsCell(column);
        if (!column.readApart) continue;
        // SQLGetData reads the rowset's current row: put it on this one.
        if (!positioned && m_fetched > 1 &&
            !OdbcSucceeded(SQLSetPos(m_handle->Get(), static_cast<SQLSETPOSIROW>(m_current + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE))) {
            NoteFailure();
            return false;
        }
        positioned = true;
        if (!ReadApart(static_cast<SQLUSMALLINT>(i + 1), column)) return false;
    }
    return true;
}

// Repeats SQLGetData until the value is whole. SQL_SUCCESS_WITH_INFO is taken to mean that more is
// left, SQL_SUCCESS that this was the last part.
bool COdbcStatement::ReadApart(SQLUSMALLINT position, Column& column) {
    SQLHSTMT handle = m_handle->Get();
    SQLLEN indicator = 0;
    SQLRETURN rc;
    if (column.kind == DbValueType::Blob) {
        column.blob.clear();
        char part[4096];
        while ((rc = SQLGetData(handle, position, SQL_C_BINARY, part, sizeof part, &indicator)) == SQL_SUCCESS_WITH_INFO ||
               rc == SQL_SUCCESS) {
            if (indicator == SQL_NULL_DATA) break;
            // The indicator tells what was left before this call. A blob of 10000 bytes shows
            // 10000, 5904 and 1808, and is appended as 4096, 4096 and 1808.
            size_t got = indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof part) ? sizeof part : static_cast<size_t>(indicator);
            column.blob.append(part, got);
            if (rc == SQL_SUCCESS) break;
        }
    } else {
        // Long texts arrive in parts: each call gives what still fits, ended by a zero.
        column.longText.clear();
        wchar_t part[2048];
        while ((rc = SQLGetData(handle, position, SQL_C_WCHAR, part, sizeof part, &indicator)) == SQL_SUCCESS_WITH_INFO ||
               rc == SQL_SUCCESS) {
            if (indicator == SQL_NULL_DATA) break;
            bool whole = rc == SQL_SUCCESS;
            // A full part is 2047 characters and the zero, which is not appended: a text of 5000
            // characters comes as 2047, 2047 and 906.
            size_t got = whole ? static_cast<size_t>(indicator) / sizeof(wchar_t) : sizeof part / sizeof(wchar_t) - 1;
            column.longText.append(part, got);
            if (whole) break;
        }
    }
    // Nothing left to read is a normal end.
    if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;
    if (!OdbcSucceeded(rc)) {
        NoteFailure();
        return false;
    }
    // For a value read apart the indicator only tells null from not null; its length is that of
    // `blob` or `longText`.
    column.indicators[m_current] = indicator == SQL_NULL_DATA ? SQL_NULL_DATA : 0;
    return true;
}

// Told from the kind the value is read as, not from the server's own type name: a decimal column
// is TEXT here.
std::wstring COdbcStatement::DeclaredType(int column) const {
    switch (m_columns[static_cast<size_t>(column)].kind) {
    case DbValueType::Integer: return L"INTEGER";
    case DbValueType::Real: return L"REAL";
    case DbValueType::Blob: return L"BLOB";
    default: return L"TEXT";
    }
}

DbValueType COdbcStatement::ColumnType(int column) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    return Indicator(c) == SQL_NULL_DATA ? DbValueType::Null : c.kind;
}

long long COdbcStatement::ColumnInteger(int column) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (Indicator(c) == SQL_NULL_DATA) return 0;
    if (c.kind == DbValueType::Integer) return c.integers[m_current];
    if (c.kind == DbValueType::Real) return static_cast<long long>(c.reals[m_current]);
    // The copy gives _wtoi64 the ending zero that a view does not promise. Text is read as far as
    // it is a number: "12ab" gives 12, "abc" gives 0. A blob gives 0.
    return c.kind == DbValueType::Text ? _wtoi64(std::wstring(ColumnText(column)).c_str()) : 0;
}

double COdbcStatement::ColumnReal(int column) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (Indicator(c) == SQL_NULL_DATA) return 0;
    if (c.kind == DbValueType::Real) return c.reals[m_current];
    if (c.kind == DbValueType::Integer) return static_cast<double>(c.integers[m_current]);
    // As in ColumnInteger, the text is copied for its ending zero, and text that does not start
    // with a number gives 0.
    return c.kind == DbValueType::Text ? wcstod(std::wstring(ColumnText(column)).c_str(), nullptr) : 0;
}

std::wstring_view COdbcStatement::ColumnText(int column) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (c.kind != DbValueType::Text || Indicator(c) == SQL_NULL_DATA) return std::wstring_view();
    // Must come before the line below: the indicator of a text read apart is 0 and would give an
    // empty view. Either view points into the statement's buffers and holds only until the next
    // Step.
    if (c.readApart) return c.longText;
    return std::wstring_view(&c.texts[m_current * kTextCell], static_cast<size_t>(Indicator(c)) / sizeof(wchar_t));
}

// Null and an empty blob both give an empty view; ColumnType tells them apart.
std::string_view COdbcStatement::ColumnBlob(int column) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    return c.kind == DbValueType::Blob && Indicator(c) != SQL_NULL_DATA ? std::string_view(c.blob) : std::string_view();
}
