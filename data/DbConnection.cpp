/*
 * Carries out the engine-independent part of a connection on top of the virtual Prepare, Step and
 * Changes: running statements to their end and reading a new row's key.
 */
#include "DbConnection.h"

#include <cstdlib>

bool CDbConnection::Run(const CString& sql, const SqlParams& params, int* changed) {
    std::unique_ptr<CDbStatement> statement = Prepare(sql, params);
    if (!statement) return false;
    CDbStatement::StepResult step;
    // Rows are passed over, but the statement must reach its end before its changes are counted.
    while ((step = statement->Step()) == CDbStatement::Row) {
    }
    if (step == CDbStatement::Failed) return false;
    if (changed) *changed = Changes();
    return true;
}

bool CDbConnection::RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed) {
    // Steps after a failed one keep the count 0.
    changed.assign(steps.size(), 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!Run(steps[i].sql, steps[i].params, &changed[i])) return false;
    }
    return true;
}

bool CDbConnection::NewRowKey(long long& key) {
    std::unique_ptr<CDbStatement> statement = Prepare(Dialect().NewKeyQuery(), {});
    if (!statement) return false;
    CDbStatement::StepResult step = statement->Step();
    if (step != CDbStatement::Row) {
        // Only a missing row needs a reason noted here; a failed step is another case.
        if (step == CDbStatement::Done) NoteError("the new row's key cannot be read");
        return false;
    }
    switch (statement->ColumnType(0)) {
    case DbValueType::Integer: key = statement->ColumnInteger(0); return true;
    case DbValueType::Text: key = _wtoi64(std::wstring(statement->ColumnText(0)).c_str()); return true;
    default: NoteError("the new row has no key"); return false;
    }
}
