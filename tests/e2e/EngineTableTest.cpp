// The window's main scenarios on each engine a library lives in, as one
// table: an SQLite file, a team's library on the PostgreSQL server, and an
// Access file (read-only here: the MDBTools driver cannot write). Each runs
// the same user's steps and then reads the library where the engine keeps it.
#include <gtest/gtest.h>

#include <utility>

#include <memory>

#include "../../data/AccessLibraryReader.h"
#include "../../data/Recordset.h"
#include "../support/ServerFixture.h"
#include "ChapterSteps.h"
#include "QuotaSteps.h"

using robot::Robot;
using namespace quota_steps;

namespace {
// What a read-only engine must answer to each attempted edit, compared as exact text.
const char kReadOnly[] = "此定额库只能查看，不能修改。";

// The worked library, as tests/fixtures/jet/worked.mdb holds it.
const std::vector<fixture::Chapter> kChapters = {{"1.0.0", "第1章 土石方工程"}, {"1.1.0", "第1节 人工土石方"},
                                                 {"1.1.1", "1 人工挖土方"},     {"1.1.2", "2 人工挖沟槽、基坑"},
                                                 {"1.2.0", "第2节 机械土石方"}, {"2.0.0", "第2章 桩与地基基础工程"}};
// The last field is the code of the chapter the item belongs to: 1-1 and 1-2 hang on 1.1.1, the
// chapter the tests select. Number 1-3 is left free for the test that adds an item.
const std::vector<fixture::Quota> kQuotas = {{"1-1", "人工挖一般土方 一、二类土", "100m3", "300", "1.1.1"},
                                             {"1-2", "人工挖一般土方 三类土", "100m3", "300", "1.1.1"},
                                             {"1-4", "人工挖沟槽 深度2m以内", "100m3", "300", "1.1.2"},
                                             {"1-8", "推土机推土 运距20m以内", "1000m3", "3000", "1.2.0"},
                                             {"2-1", "打预制方桩 桩长12m以内", "10m3", "30", "2.0.0"},
                                             {"2-2", "接桩 电焊接桩", "10个", "60", "2.0.0"}};

// A library on one engine: where the host finds it and what it stores.
class EngineLibrary {
public:
    // Libraries are deleted through a pointer to this base, and AccessLibrary does its byte check
    // in its destructor.
    virtual ~EngineLibrary() = default;
    virtual CString Name() const = 0;
    virtual CString BaseDir() const = 0;
    virtual CString BackupPath() const = 0;
    // "code name" of every chapter row, in key order.
    virtual std::vector<std::string> Chapters() = 0;
    // "number|name|unit|chapter" of every item row, in key order.
    virtual std::vector<std::string> Quotas() = 0;
};

// A template because each fixture has its own row type; a row needs a code that converts to
// std::string and a name with GetString(). The lines must have the same form as those of Initial,
// which the tests compare them with.
template <class Rows>
std::vector<std::string> ChapterLines(const Rows& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) lines.push_back(std::string(row.code) + " " + row.name.GetString());
    return lines;
}

// The item 1-1 gives "1-1|人工挖一般土方 一、二类土|100m3|1.1.1"; the row's code is the chapter's, not the
// item's.
template <class Rows>
std::vector<std::string> QuotaLines(const Rows& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows)
        lines.push_back(std::string(row.number) + "|" + row.name.GetString() + "|" + row.unit.GetString() + "|" + row.code.GetString());
    return lines;
}

// A library a test fixture holds, with its rows read back as the fixture reads them.
template <class Fixture>
class FixtureLibrary : public EngineLibrary {
public:
    CString Name() const override { return m_library.Name(); }
    CString BaseDir() const override { return m_library.BaseDir(); }
    CString BackupPath() const override { return m_library.BackupPath(); }
    std::vector<std::string> Chapters() override { return ChapterLines(m_library.Chapters()); }
    std::vector<std::string> Quotas() override { return QuotaLines(m_library.Quotas()); }

protected:
    // Passes its arguments on to the fixture, so a derived class can hand over the rows at once or
    // build an empty library and fill it afterwards.
    template <class... Args>
    explicit FixtureLibrary(Args&&... args) : m_library(std::forward<Args>(args)...) {}
    Fixture m_library;
};

class SqliteLibrary : public FixtureLibrary<fixture::Library> {
public:
    SqliteLibrary() {
        m_library.AddChapters(kChapters);
        m_library.AddQuotas(kQuotas);
    }
};

class ServerLibrary : public FixtureLibrary<fixture::ServerLibrary> {
public:
    ServerLibrary() : FixtureLibrary(kChapters, kQuotas) {}
};

// Read back through the module's own Access reader; the file's bytes never change.
class AccessLibrary : public EngineLibrary {
public:
    // The fixture supplies the name, folder and backup path; its file is then overwritten with the
    // worked Access file. The bytes are remembered only after that, as the state the destructor
    // compares with.
    AccessLibrary() {
        fixture::WriteFileBytes(m_library.Path(), fixture::ReadFileBytes(QV_TEST_FIXTURES "/jet/worked.mdb"));
        m_bytes = m_library.FileBytes();
    }
    ~AccessLibrary() override { EXPECT_EQ(m_library.FileBytes(), m_bytes) << "the Access file was touched"; }
    CString Name() const override { return m_library.Name(); }
    CString BaseDir() const override { return m_library.BaseDir(); }
    CString BackupPath() const override { return m_library.BackupPath(); }
    std::vector<std::string> Chapters() override { return Read("SELECT sura, suraname FROM [index] ORDER BY 1", 2); }
    std::vector<std::string> Quotas() override { return Read("SELECT denumber, fxname, danw, sura FROM [ysdek] ORDER BY 1", 4); }

private:
    // Opens the file afresh on every call and runs the query on the connection the reader returns.
    // The number of columns also picks the separator, so that lines match Initial: two columns
    // give "1.0.0 第1章 土石方工程", four are joined with "|".
    std::vector<std::string> Read(const char* sql, int columns) {
        CString error;
        std::unique_ptr<CDbConnection> copy = ReadAccessLibrary(m_library.Path(), error);
        EXPECT_TRUE(copy) << error.GetString();
        std::vector<std::string> lines;
        // EXPECT_TRUE records the failure but does not stop, so a null connection must not reach
        // the query below.
        if (!copy) return lines;
        CRecordset rows;
        EXPECT_TRUE(rows.Open(*copy, sql, {}));
        for (; !rows.IsEOF(); rows.MoveNext()) {
            std::string line;
            for (int i = 0; i < columns; ++i) {
                CString text;
                bool isNull = false;
                rows.GetText(i, text, isNull);
                // Nothing goes before the first column, so a line never starts with a separator.
                line += (i == 0 ? "" : columns == 2 ? " " : "|") + std::string(text.GetString());
            }
            lines.push_back(line);
        }
        return lines;
    }

    fixture::Library m_library;
    std::string m_bytes;
};

// One row of the table. make is a function, so the library is built when a test starts and not
// when the tests are registered; writes selects which results a test expects.
struct Engine {
    const char* name;
    std::function<std::unique_ptr<EngineLibrary>()> make;
    bool writes;
};

// GoogleTest finds this by argument type, so it must stay in Engine's namespace; failures then
// name the engine.
void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

class LibraryOnEachEngine : public ::testing::TestWithParam<Engine> {
protected:
    // Each test gets a library of its own, so an edit in one cannot change what another finds.
    void SetUp() override { library = GetParam().make(); }
    // Destroying the library here runs the Access byte check while the test is still the current
    // one, so a failure counts against it.
    void TearDown() override { library.reset(); }

    CreatOutcome Run(const std::function<void(Robot&)>& script) { return RunCreat(library->Name(), library->BaseDir(), script); }

    std::unique_ptr<EngineLibrary> library;
};

// The expected counterpart of ChapterLines, in the order the rows are listed above; a test edits
// this list to describe its change.
std::vector<std::string> Initial(const std::vector<fixture::Chapter>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) lines.push_back(std::string(row.code) + " " + row.name);
    return lines;
}

// The expected counterpart of QuotaLines, with the same four fields in the same order.
std::vector<std::string> Initial(const std::vector<fixture::Quota>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) lines.push_back(std::string(row.number) + "|" + row.name + "|" + row.unit + "|" + row.code);
    return lines;
}
}  // namespace

TEST_P(LibraryOnEachEngine, OpensWithTheTreeAndAChaptersItemsAndIsBackedUpOnClose) {
    std::string outline, rows;
    // Starts as true, so on a writing engine the check below cannot pass unless the script really
    // looked at the label.
    bool readOnlyShown = true;
    CreatOutcome outcome = Run([&](Robot& r) {
        MainParts main = OpenMain(r);
        outline = Robot::TreeOutline(main.tree, true);
        HWND label = ::GetDlgItem(main.window, ids::kReadOnly);
        // A label that is absent and one that is hidden both count as not shown.
        readOnlyShown = label && ::IsWindowVisible(label);
        // The path names each level from the root down, ending at chapter 1.1.1.
        SelectChapter(r, main, {"第1章 土石方工程", "第1节 人工土石方", "1 人工挖土方"});
        rows = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outline,
              "第1章 土石方工程\n  第1节 人工土石方\n    1 人工挖土方\n    2 人工挖沟槽、基坑\n  第2节 机械土石方\n"
              "第2章 桩与地基基础工程\n");
    // Just the two items whose chapter is 1.1.1; 1-4 belongs to its neighbour 1.1.2 and must not
    // appear.
    EXPECT_EQ(rows, "1-1|人工挖一般土方 一、二类土|100m3|100m3\n1-2|人工挖一般土方 三类土|100m3|100m3\n");
    EXPECT_EQ(readOnlyShown, !GetParam().writes);
    EXPECT_STREQ(outcome.dir, library->BackupPath());
    EXPECT_TRUE(fixture::FileExists(library->BackupPath()));
    // For the read-only engine the test asks only that the backup exists; its contents are
    // compared for the writing engines, against a file filled with the same rows.
    if (GetParam().writes) {
        // The backup is a library file holding every row the library held, keys and types as they were.
        fixture::Library reference;
        reference.AddChapters(kChapters);
        reference.AddQuotas(kQuotas);
        EXPECT_EQ(fixture::IntegrityOf(library->BackupPath()), "ok");
        EXPECT_EQ(fixture::StoredRowsText(library->BackupPath()), fixture::StoredRowsText(reference.Path()));
    }
    // Opening, browsing and closing must leave the stored chapters as they were, on every engine.
    EXPECT_EQ(library->Chapters(), Initial(kChapters));
}

TEST_P(LibraryOnEachEngine, AChapterAddedInsideTheTreeIsStoredInItsPlace) {
    Robot::Message told;
    CreatOutcome outcome = Run([&](Robot& r) {
        MainParts main = OpenMain(r);
        chapter_steps::Choose(r, main.tree, {"第1章 土石方工程", "第1节 人工土石方"}, ids::kMenuAddChapter);
        // A writing engine asks for the name; a read-only one shows its message instead, which has
        // to be answered before the window can be closed.
        if (GetParam().writes) chapter_steps::TypeName(r, "第3节 新节");
        else told = r.Answer();
        r.Sync();
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    std::vector<std::string> expected = Initial(kChapters);
    // The command is chosen on 1.1.0, yet the new section follows the last one at its level,
    // 1.2.0, and so gets 1.3.0. Index 5 is the place of 2.0.0, which moves down one.
    if (GetParam().writes) expected.insert(expected.begin() + 5, "1.3.0 第3节 新节");
    else EXPECT_STREQ(told.text, kReadOnly);
    EXPECT_EQ(library->Chapters(), expected);
}

// The three edits run in one window, each relying on the list the one before left: add 1-3, rename
// row 0, delete row 1. A read-only engine answers each with a message, and its rows must stay
// unchanged.
TEST_P(LibraryOnEachEngine, QuotaItemsAreAddedModifiedAndDeleted) {
    std::vector<std::string> told;
    std::string rows;
    CreatOutcome outcome = Run([&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第1章 土石方工程", "第1节 人工土石方", "1 人工挖土方"});
        r.Click(main.window, ids::kAdd);
        if (GetParam().writes) {
            HWND editor = WaitEditor(r);
            Fill(r, editor, {"1-3", "人工挖一般土方 四类土", "100m3", "100m3"});
            ConfirmAccepted(r, editor);
        } else {
            told.push_back(std::string(r.Answer().text));
        }
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kModify);
        if (GetParam().writes) {
            HWND editor = WaitEditor(r);
            // Only the name is retyped, so the expected row keeps its number, unit and chapter.
            r.SetItemText(editor, ids::kName, "人工挖一般土方 一类土");
            ConfirmAccepted(r, editor);
        } else {
            told.push_back(std::string(r.Answer().text));
        }
        // Row 1 is 1-2 on both kinds of engine, since the added 1-3 is listed after it.
        r.SelectListRows(main.list, {1});
        r.Click(main.window, ids::kDelete);
        Robot::Message question = r.Answer(GetParam().writes ? IDOK : IDOK);
        // On a read-only engine this is the third message, after those for add and modify.
        told.push_back(std::string(question.text));
        r.Sync();
        rows = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    std::vector<std::string> expected = Initial(kQuotas);
    if (GetParam().writes) {
        expected[0] = "1-1|人工挖一般土方 一类土|100m3|1.1.1";
        expected.erase(expected.begin() + 1);
        // The new item is expected last, after 2-2, although its number would sort before 1-4: the
        // stored rows do not come back in number order.
        expected.push_back("1-3|人工挖一般土方 四类土|100m3|1.1.1");
        EXPECT_EQ(rows, "1-1|人工挖一般土方 一类土|100m3|100m3\n1-3|人工挖一般土方 四类土|100m3|100m3\n");
    } else {
        EXPECT_EQ(told, std::vector<std::string>(3, kReadOnly));
    }
    EXPECT_EQ(library->Quotas(), expected);
}

// The last argument turns the engine's name into the end of the test's name, so names must be
// unique and hold only characters GoogleTest accepts there, hence "AccessReadOnly" without spaces.
INSTANTIATE_TEST_SUITE_P(Engines, LibraryOnEachEngine,
                         ::testing::Values(Engine{"Sqlite", [] { return std::unique_ptr<EngineLibrary>(new SqliteLibrary()); }, true},
                                           Engine{"Server", [] { return std::unique_ptr<EngineLibrary>(new ServerLibrary()); }, true},
                                           Engine{"AccessReadOnly", [] { return std::unique_ptr<EngineLibrary>(new AccessLibrary()); },
                                                  false}),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(info.param.name); });
