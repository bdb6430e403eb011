// The message for a database failure: a Chinese sentence chosen by SQLite's
// result code, extended codes folded into their primary one, then the
// database's own words.
#include <gtest/gtest.h>

#include "../../entry/DatabaseErrorMessage.h"

TEST(DatabaseErrorText, ChoosesTheSentenceByPrimaryResultCode) {
    struct Case {
        int code;
        const char* sentence;
    };
    const Case cases[] = {
        {5, "定额库正被其他程序使用（已锁定），修改未保存。"},     // SQLITE_BUSY
        {517, "定额库正被其他程序使用（已锁定），修改未保存。"},   // SQLITE_BUSY_SNAPSHOT
        {6, "定额库正被其他程序使用（已锁定），修改未保存。"},     // SQLITE_LOCKED
        {8, "定额库文件是只读的，修改未保存。"},                   // SQLITE_READONLY
        {1032, "定额库文件是只读的，修改未保存。"},                // SQLITE_READONLY_DBMOVED
        {13, "磁盘空间不足，修改未保存。"},                        // SQLITE_FULL
        {26, "定额库文件已损坏，修改未保存。"},                    // SQLITE_NOTADB
        {11, "定额库文件已损坏，修改未保存。"},                    // SQLITE_CORRUPT
        {19, "定额库拒绝了这项修改（违反约束），修改未保存。"},    // SQLITE_CONSTRAINT
        {1811, "定额库拒绝了这项修改（违反约束），修改未保存。"},  // SQLITE_CONSTRAINT_TRIGGER
        {2067, "定额库拒绝了这项修改（违反约束），修改未保存。"},  // SQLITE_CONSTRAINT_UNIQUE
        {10, "读写定额库文件时出错，修改未保存。"},                // SQLITE_IOERR
        {778, "读写定额库文件时出错，修改未保存。"},               // SQLITE_IOERR_WRITE
        {1, "定额库操作失败，修改未保存。"},                       // SQLITE_ERROR
        {14, "定额库操作失败，修改未保存。"},                      // SQLITE_CANTOPEN
        {0, "定额库操作失败，修改未保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(DatabaseErrorText(c.code, "the database's words"), CString(c.sentence) + "\nthe database's words");
        EXPECT_STREQ(DatabaseErrorText(c.code, ""), c.sentence);
    }
}
