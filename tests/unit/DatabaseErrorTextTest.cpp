// The message for a database failure: SQLite's result codes, extended codes
// folded into their primary one, give an engine-independent kind; the kind
// chooses the Chinese sentence, then come the database's own words.
#include <gtest/gtest.h>

#include "../../data/SqliteErrorKind.h"
#include "../../entry/DatabaseErrorMessage.h"

TEST(DatabaseErrorText, SqliteResultCodesGiveTheirKind) {
    struct Case {
        int code;
        DbErrorKind kind;
    };
    const Case cases[] = {
        {5, DbErrorKind::Busy},            // SQLITE_BUSY
        {517, DbErrorKind::Busy},          // SQLITE_BUSY_SNAPSHOT
        {6, DbErrorKind::Busy},            // SQLITE_LOCKED
        {8, DbErrorKind::ReadOnly},        // SQLITE_READONLY
        {1032, DbErrorKind::ReadOnly},     // SQLITE_READONLY_DBMOVED
        {13, DbErrorKind::DiskFull},       // SQLITE_FULL
        {26, DbErrorKind::Damaged},        // SQLITE_NOTADB
        {11, DbErrorKind::Damaged},        // SQLITE_CORRUPT
        {19, DbErrorKind::Constraint},     // SQLITE_CONSTRAINT
        {1811, DbErrorKind::Constraint},   // SQLITE_CONSTRAINT_TRIGGER
        {2067, DbErrorKind::Constraint},   // SQLITE_CONSTRAINT_UNIQUE
        {10, DbErrorKind::InputOutput},    // SQLITE_IOERR
        {778, DbErrorKind::InputOutput},   // SQLITE_IOERR_WRITE
        {1, DbErrorKind::Other},           // SQLITE_ERROR
        {14, DbErrorKind::Other},          // SQLITE_CANTOPEN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SqliteErrorKind(c.code), c.kind);
    }
}

TEST(DatabaseErrorText, ChoosesTheSentenceByKind) {
    struct Case {
        DbErrorKind kind;
        const char* sentence;
    };
    const Case cases[] = {
        {DbErrorKind::Busy, "定额库正被其他程序使用（已锁定），修改未保存。"},
        {DbErrorKind::ReadOnly, "定额库文件是只读的，修改未保存。"},
        {DbErrorKind::DiskFull, "磁盘空间不足，修改未保存。"},
        {DbErrorKind::Damaged, "定额库文件已损坏，修改未保存。"},
        {DbErrorKind::Constraint, "定额库拒绝了这项修改（违反约束），修改未保存。"},
        {DbErrorKind::InputOutput, "读写定额库文件时出错，修改未保存。"},
        {DbErrorKind::ConnectionLost, "与定额库服务器的连接已断开，修改未保存。"},
        {DbErrorKind::Denied, "没有修改此定额库的权限，修改未保存。"},
        {DbErrorKind::Other, "定额库操作失败，修改未保存。"},
        {DbErrorKind::None, "定额库操作失败，修改未保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_STREQ(DatabaseErrorText(c.kind, "the database's words"), CString(c.sentence) + "\nthe database's words");
        EXPECT_STREQ(DatabaseErrorText(c.kind, ""), c.sentence);
    }
    EXPECT_STREQ(DatabaseErrorText(DbErrorKind::FileNoLongerAtPath, "整句"), "整句");
}
