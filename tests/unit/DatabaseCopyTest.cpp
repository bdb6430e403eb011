// The checked copy behind the backup: every sound library, whatever its
// pages hold (long texts over several pages, free pages, a journal in WAL
// mode), is copied whole; a library whose b-trees are broken in any page
// is told as damaged, and the copy is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../data/DatabaseCopy.h"
#include "../support/LibraryFixture.h"

using fixture::Library;

namespace {
const int kPageSize = 4096;

// Chapters, and quota rows under one of them on many pages of [ysdek], so
// that its root is an interior page; an index on the codes.
void MakeLarger(Library& library) {
    library.Exec("PRAGMA page_size = 4096; VACUUM");
    library.AddChapters({{"1.0.0", "土石方工程"}, {"2.0.0", "砌筑工程"}});
    std::vector<std::string> numbers;
    for (int i = 0; i < 600; ++i) numbers.push_back("2-" + std::to_string(i + 1));
    std::vector<fixture::Quota> quotas;
    for (const std::string& number : numbers) quotas.push_back({number.c_str(), "砖基础 M5 水泥砂浆", "m3", "3", "2.0.0"});
    library.AddQuotas(quotas);
    library.Exec("CREATE INDEX quota_code ON [ysdek](sura)");
}

CString CopyPath(const Library& library) { return library.BaseDir() + "\\copy.mdb"; }

int Four(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
}

void PutFour(std::string& bytes, size_t at, int value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)));
}

size_t PageStart(int page) { return static_cast<size_t>(page - 1) * kPageSize; }

// The file's bytes changed by `damage` and written back.
void Rewrite(const Library& library, const std::function<void(std::string&, int quotaRoot)>& damage) {
    int root = fixture::RootPageOf(library.Path(), "ysdek");
    std::string bytes = fixture::ReadFileBytes(library.Path());
    ASSERT_EQ(bytes[PageStart(root)], 5) << "the quota table's root is an interior page";
    damage(bytes, root);
    fixture::WriteFileBytes(library.Path(), bytes);
}

// The child a table's interior root names last, and the one its first cell names.
int RightChild(const std::string& bytes, int root) { return Four(bytes, PageStart(root) + 8); }
int FirstChild(const std::string& bytes, int root) {
    size_t cell = (static_cast<unsigned char>(bytes[PageStart(root) + 12]) << 8) | static_cast<unsigned char>(bytes[PageStart(root) + 13]);
    return Four(bytes, PageStart(root) + cell);
}
}  // namespace

TEST(DatabaseCopy, EverySoundLibraryIsCopiedWholeAndPassesTheIntegrityCheck) {
    struct Case {
        const char* what;
        std::function<void(Library&)> prepare;
    };
    const Case cases[] = {
        {"rows on many pages, an index", nullptr},
        {"texts longer than a page", [](Library& l) { l.Exec("UPDATE [ysdek] SET fxname = printf('%.9000c', 'x') WHERE rowid % 7 = 0"); }},
        {"free pages after rows were removed", [](Library& l) { l.Exec("DELETE FROM [ysdek] WHERE rowid % 3 = 0"); }},
        {"pages of an auto-vacuum map", [](Library& l) { l.Exec("PRAGMA auto_vacuum = FULL; VACUUM"); }},
        {"rows still in the write-ahead log",
         [](Library& l) {
             l.Exec("PRAGMA journal_mode = WAL");
             l.AddChapters({{"3.0.0", "混凝土工程"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        MakeLarger(library);
        if (c.prepare) c.prepare(library);
        std::string rows = fixture::StoredRowsText(library.Path());
        DatabaseCopyOutcome copy = CopyDatabaseChecked(library.Path(), CopyPath(library));
        EXPECT_EQ(copy.kind, DatabaseCopyOutcome::Copied) << copy.detail.GetString();
        EXPECT_EQ(fixture::IntegrityOf(CopyPath(library)), "ok");
        EXPECT_TRUE(fixture::StoredRowsText(CopyPath(library)) == rows);
    }
}

TEST(DatabaseCopy, ALibraryWithABrokenBtreeIsToldAsDamaged) {
    struct Case {
        const char* what;
        std::function<void(std::string&, int)> damage;
    };
    const Case cases[] = {
        {"a leaf's header overwritten",
         [](std::string& b, int root) { b.replace(PageStart(RightChild(b, root)), 16, std::string(16, '\xA5')); }},
        {"a leaf overwritten whole with zeros",
         [](std::string& b, int root) { b.replace(PageStart(FirstChild(b, root)), kPageSize, std::string(kPageSize, '\0')); }},
        {"the root overwritten whole", [](std::string& b, int root) { b.replace(PageStart(root), kPageSize, std::string(kPageSize, 'q')); }},
        {"a child named twice", [](std::string& b, int root) { PutFour(b, PageStart(root) + 8, FirstChild(b, root)); }},
        {"a child past the file's end",
         [](std::string& b, int root) { PutFour(b, PageStart(root) + 8, static_cast<int>(b.size() / kPageSize) + 10); }},
        {"a child naming the first page", [](std::string& b, int root) { PutFour(b, PageStart(root) + 8, 1); }},
        {"a cell pointer past the page's end",
         [](std::string& b, int root) { b[PageStart(root) + 12] = '\x10', b[PageStart(root) + 13] = '\x00'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        MakeLarger(library);
        Rewrite(library, c.damage);
        ASSERT_NE(fixture::IntegrityOf(library.Path()), "ok");
        DatabaseCopyOutcome copy = CopyDatabaseChecked(library.Path(), CopyPath(library));
        EXPECT_EQ(copy.kind, DatabaseCopyOutcome::SourceDamaged) << copy.detail.GetString();
    }
}

// A table's child that names an index page: every page is a sound b-tree
// page, but not of the kind its parent holds.
TEST(DatabaseCopy, ATableChildNamingAnIndexPageIsToldAsDamaged) {
    Library library;
    MakeLarger(library);
    int indexRoot = static_cast<int>(library.Count("SELECT rootpage FROM sqlite_master WHERE name = 'quota_code'"));
    Rewrite(library, [&](std::string& b, int root) { PutFour(b, PageStart(root) + 8, indexRoot); });
    DatabaseCopyOutcome copy = CopyDatabaseChecked(library.Path(), CopyPath(library));
    EXPECT_EQ(copy.kind, DatabaseCopyOutcome::SourceDamaged) << copy.detail.GetString();
}
