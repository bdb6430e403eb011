// Reading the rows again while the window is open: rows that are those the
// tree shows leave it untouched (the same items), rows that differ anywhere
// build it anew, and so do the same rows once the window changed the tree.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "../../chapters/ChapterView.h"

namespace {
struct Row {
    long long key;
    const char* code;  // null: NULL
    const wchar_t* name;  // null: NULL
};

ChapterRows Read(const std::vector<Row>& rows) {
    ChapterRows read;
    for (const Row& stored : rows) {
        ChapterRow row;
        row.key = stored.key;
        row.codeNull = stored.code == nullptr;
        if (stored.code) row.code = stored.code;
        row.nameNull = stored.name == nullptr;
        read.Add(std::move(row), stored.name ? stored.name : L"");
    }
    return read;
}

// A tree control in a window of its own, destroyed with the fixture.
class ChapterViewReload : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        m_window = CreateWindowExW(0, L"#32770", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0, 200, 200,
                                    m_window, nullptr, nullptr, nullptr);
        ASSERT_TRUE(tree);
        m_tree.Attach(tree);
    }
    void TearDown() override {
        m_tree.Detach();
        DestroyWindow(m_window);
    }

    HWND m_window = nullptr;
    CDeTreeCtl m_tree;
};
}  // namespace

TEST_F(ChapterViewReload, OnlyRowsThatDifferFromThoseShownBuildTheTreeAnew) {
    const std::vector<Row> shown = {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}};
    struct Case {
        const char* what;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"a key", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {6, nullptr, L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}}},
        {"a code", {{1, "1.0.0", L"第一章"}, {2, "1.2.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}}},
        {"a name", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第三章"}}},
        {"a name without a code", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"有码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}}},
        {"a NULL code made empty", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, "", L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}}},
        {"an empty code made NULL", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, nullptr, nullptr}, {5, "2.0.0", L"第二章"}}},
        {"a NULL name made empty", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", L""}, {5, "2.0.0", L"第二章"}}},
        {"two codes swapped", {{1, "1.0.0", L"第一章"}, {2, "2.0.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}, {5, "1.1.0", L"第二章"}}},
        {"a row more", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}, {5, "2.0.0", L"第二章"}, {6, "3.0.0", L"第三章"}}},
        {"a row less", {{1, "1.0.0", L"第一章"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L"无码"}, {4, "", nullptr}}},
    };
    CChapterView view(m_tree);
    view.Load(Read(shown));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HTREEITEM first = view.Tree().GetRootItem();
        EXPECT_FALSE(view.Reload(Read(shown)));
        EXPECT_EQ(view.Tree().GetRootItem(), first);  // the same items
        EXPECT_TRUE(view.Reload(Read(c.rows)));
        EXPECT_TRUE(view.Reload(Read(shown)));
    }
    // Once the window added a chapter, the rows it loaded no longer are what it shows.
    view.Add("第三章", TVI_ROOT, 6, "3.0.0");
    EXPECT_TRUE(view.Reload(Read(shown)));
    EXPECT_FALSE(view.Reload(Read(shown)));
}
