#pragma once
// A database session for a unit test, let go of at the end so that the
// test's library files can be removed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../data/DeDatabase.h"
#include "../../data/WriteTransaction.h"
#include "../support/LibraryFixture.h"

class SessionTest : public ::testing::Test {
protected:
    void TearDown() override { CloseSession(); }

    void CloseSession() {
        rows.Close();  // its statement ends before the connection
        db.Close();
    }

    // Runs a query into `rows`.
    bool Query(const CString& sql, const SqlParams& params = {}) { return db.OpenRecordset(&rows, sql, params); }

    // One statement as the module changes a library: in a write transaction
    // of its own, committed when it ran.
    bool Change(const CString& sql, const SqlParams& params = {}) {
        CWriteTransaction change(db);
        return change.IsActive() && db.Run(sql, params) && change.Commit();
    }

    // Reads one column of every row of a query, NULL as "<null>".
    std::vector<std::string> Column(const CString& sql, const char* column) {
        std::vector<std::string> values;
        CRecordset found;
        if (!db.OpenRecordset(&found, sql)) return {"<query failed: " + std::string(db.LastError().GetString()) + ">"};
        for (; !found.IsEOF(); found.MoveNext()) {
            CString text;
            bool isNull = false;
            if (!found.GetText(column, text, isNull)) return {"<no column>"};
            values.push_back(isNull ? "<null>" : text.GetString());
        }
        return values;
    }

    // A library that outlives the session's hold on it: removed after TearDown.
    fixture::Library& MakeLibrary(const std::vector<fixture::Chapter>& chapters = {},
                                  const std::vector<fixture::Quota>& quotas = {},
                                  const fixture::Options& options = fixture::Options()) {
        m_libraries.push_back(std::make_unique<fixture::Library>(options));
        m_libraries.back()->AddChapters(chapters);
        m_libraries.back()->AddQuotas(quotas);
        return *m_libraries.back();
    }

    CDeDatabase db;
    CRecordset rows;

private:
    std::vector<std::unique_ptr<fixture::Library>> m_libraries;
};
