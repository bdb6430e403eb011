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

    void CloseSession() { db.Close(); }

    // One statement as the module changes a library: in a write transaction
    // of its own, committed when it ran.
    bool Change(const CString& sql, const SqlParams& params = {}) {
        CWriteTransaction change(db);
        return change.IsActive() && db.m_pConnection->Run(sql, params) && change.Commit();
    }

    // Reads one column of every row of a query, NULL as "<null>".
    std::vector<std::string> Column(const CString& sql, const char* column) {
        std::vector<std::string> values;
        if (!db.Query(sql)) return {"<query failed: " + std::string(db.LastError().GetString()) + ">"};
        for (; !db.m_pRecordset->IsEOF(); db.m_pRecordset->MoveNext()) {
            CString text;
            bool isNull = false;
            if (!db.m_pRecordset->GetText(column, text, isNull)) return {"<no column>"};
            values.push_back(isNull ? "<null>" : text.GetString());
        }
        db.m_pRecordset->Close();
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

private:
    std::vector<std::unique_ptr<fixture::Library>> m_libraries;
};
