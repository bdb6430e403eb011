// Which files of the backup folder are leftovers of a backup cut short.
#include <gtest/gtest.h>

#include "../../entry/BackupLeftovers.h"

TEST(BackupLeftovers, OnlyTheBackupsTemporaryFilesAndTheirJournals) {
    for (const char* name : {"qvb1.tmp", "qvbA3F.tmp", "QVBffff.TMP", "qvb12.tmp-journal"}) EXPECT_TRUE(IsBackupLeftoverName(name)) << name;
    for (const char* name : {"qvb.tmp", "qvb12345.tmp", "qvbxyz.tmp", "qvb12.tmp.bak", "qvb12.tmp-wal", "测试库.mdb", "aqvb1.tmp",
                             "qvb1.mdb"})
        EXPECT_FALSE(IsBackupLeftoverName(name)) << name;
}
