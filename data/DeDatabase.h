#pragma once
// The one database session of the process: a connection to the open library
// file and two recordset slots. No database error leaves an operation; each
// reports failure by its result and keeps the error's description.
#include <memory>
#include <vector>

#include "../framework/CString.h"
#include "../framework/Object.h"
#include "Recordset.h"
#include "Savepoint.h"
#include "SqlValue.h"
#include "SqliteConnection.h"

class CTreeCtrl;
struct QuotaRow;
class QuotaRecord;

class CDeDatabase : public CObject {
public:
    static CDeDatabase* Instance();
    ~CDeDatabase() override;

    // Opens the library file; the previous library, if any, is closed first.
    bool Open(const CString& path);
    bool IsOpen() const { return m_pConnection != nullptr; }
    // Runs one changing statement in a transaction of its own (nested inside
    // an outer one when there is one); true when it ran and was kept.
    bool Execute(const CString& sql, const SqlParams& params = {});
    // Runs a query into the main recordset.
    bool Query(const CString& sql, const SqlParams& params = {});
    bool OpenRecordset(CRecordset* recordset, const CString& sql, const SqlParams& params = {});
    // An outer transaction; they nest.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    // The name of a table's row key, its first column, as the database names
    // it ("select * from <table>"); false when the query fails.
    bool LearnRowKeyName(const char* table, CString& name);
    // The database's description of the latest failure.
    CString LastError() const;

    // Loaders, with their subsystems.
    bool LoadChapterTree(CTreeCtrl& tree);
    void SortChapterTree(CTreeCtrl& tree);
    bool InsertChapterAfter(unsigned reference, const CString& code, const CString& name);
    void LoadQuotaRows(unsigned index, std::vector<QuotaRow>& rows);
    bool FindQuota(const CString& number, QuotaRecord& record);

    std::unique_ptr<CSqliteConnection> m_pConnection;
    std::unique_ptr<CRecordset> m_pRecordset;
    std::unique_ptr<CRecordset> m_pRecordset2;

private:
    CDeDatabase();
    bool NoConnection();
    bool OuterTransactionLost();

    CString m_strOpenError;
    std::vector<std::unique_ptr<CSavepoint>> m_transactions;
};

// The session, once the first window has created it.
extern CDeDatabase* g_pDeDatabase;
