// The change marker moves for every commit of another connection and never
// for the session's own; while another program holds the file, a look with
// the short wait gives up soon instead of stopping the window.
#include <windows.h>

#include "../../data/LibraryChangeMarker.h"
#include "../../data/ShortBusyWait.h"
#include "../support/OtherConnection.h"
#include "SessionFixture.h"

namespace {
class LibraryChangeMarkerTest : public SessionTest {
protected:
    long long Marker() {
        long long marker = -1;
        EXPECT_TRUE(CLibraryChangeMarker(db).Read(marker)) << db.LastError().GetString();
        return marker;
    }
};
}  // namespace

TEST_F(LibraryChangeMarkerTest, MovesForAnotherConnectionsCommitsOnly) {
    fixture::Library& library = MakeLibrary({{"1.0.0", "第一章"}});
    ASSERT_TRUE(db.Open(library.Path()));
    long long opened = Marker();
    EXPECT_TRUE(Change("INSERT INTO [index](sura, suraname) VALUES('2.0.0', '自己的')"));
    EXPECT_EQ(Marker(), opened);

    fixture::OtherConnection other(library.Path());
    other.Exec("INSERT INTO [index](sura, suraname) VALUES('3.0.0', '别人的')");
    long long afterOther = Marker();
    EXPECT_NE(afterOther, opened);
    other.Exec("BEGIN; INSERT INTO [index](sura, suraname) VALUES('4.0.0', '未提交'); ROLLBACK");
    EXPECT_EQ(Marker(), afterOther);
}

TEST_F(LibraryChangeMarkerTest, AShortLookGivesUpSoonWhileAnotherProgramHoldsTheFile) {
    fixture::Library& library = MakeLibrary({{"1.0.0", "第一章"}});
    ASSERT_TRUE(db.Open(library.Path()));
    fixture::OtherConnection other(library.Path());
    other.HoldExclusive();
    long long marker = 0;
    DWORD start = ::GetTickCount();
    {
        CShortBusyWait quickly(db);
        EXPECT_FALSE(CLibraryChangeMarker(db).Read(marker));
    }
    EXPECT_LT(::GetTickCount() - start, 1000u);
    other.Rollback();
    EXPECT_TRUE(CLibraryChangeMarker(db).Read(marker));
}
