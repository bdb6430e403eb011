/*
 * Adds the rows of a CSV sheet to a library in two phases: checking is done in memory, and writing
 * starts only afterwards. Run parses the sheet, loads the library into a Plan, and has RowChecker
 * resolve each row's chapters and item against that plan, which grows with accepted rows and is
 * wound back after a refused one. PlanWriter then stores the new chapters and items in one
 * transaction. Node indices, positions in Plan::nodes, link the three.
 */
#include "CsvSheetImport.h"

#include <algorithm>
#include <map>
#include <set>

#include "../data/LibrarySchema.h"
#include "../rules/CellText.h"
#include "../rules/ChapterCode.h"
#include "../rules/ChapterName.h"
#include "../rules/ChapterPlacement.h"
#include "../rules/LibraryFile.h"
#include "../rules/NewChapterCode.h"
#include "../rules/QuotaFieldRules.h"
#include "../rules/StoredSubChapters.h"
#include "../rules/UnitCatalogue.h"
#include "BookOutline.h"
#include "CsvReader.h"
#include "CsvSheetColumns.h"
#include "FileOutput.h"
#include "SheetText.h"

namespace {
const wchar_t kSheetNames[3][4] = {L"章", L"节", L"子目"};

// A message of the window as one line.
std::wstring OneLine(const char* message) {
    std::wstring text = CString(message).ToUtf16();
    std::wstring line;
    for (wchar_t ch : text)
        if (ch != L'\n') line += ch;
    return line;
}

CString Ansi(const std::wstring& text) { return CString::FromUtf16(text.c_str(), static_cast<int>(text.size())); }

std::wstring TrimBlanks(const std::wstring& text) {
    size_t first = text.find_first_not_of(L" \t"), last = text.find_last_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

// The library's chapters as the import sees them while it plans: the rows
// stored, in stored order, and those it will add.
struct Node {
    long long key = 0;  // stored rows only
    std::wstring code, name;
    bool codeNull = false;
    int parent = -1;    // where the tree shows it; -1 at the top level
    std::vector<int> children;
    size_t items = 0;   // stored and planned
    bool isNew = false;
};

// Working picture of the library: stored nodes take the indices 0 to storedCount - 1 in stored
// order, new ones follow. The lookup lists must change together with nodes, which Add and Undo
// take care of.
class Plan {
public:
    explicit Plan(const LibraryContents& contents) {
        const TableData& chapters = contents.chapters;
        size_t codeColumn = static_cast<size_t>(chapters.ColumnIndex(L"sura"));
        size_t nameColumn = static_cast<size_t>(chapters.ColumnIndex(L"suraname"));
        for (const TableRow& row : chapters.rows) {
            Node node;
            node.key = row[0].integer;
            node.codeNull = row[codeColumn].IsNull();
            node.code = CellText(row[codeColumn]);
            node.name = CellText(row[nameColumn]);
            nodes.push_back(node);
            if (!node.codeNull) codesInUse.push_back(Ansi(node.code));
        }
        CBookOutline book(contents);
        const std::vector<BookEntry>& entries = book.Entries();
        for (const BookEntry& entry : entries) {
            Node& node = nodes[entry.row];
            // The outline's parent is an index into its entries, not a row, so it is translated to
            // the row's node index here.
            node.parent = entry.parent < 0 ? -1 : static_cast<int>(entries[static_cast<size_t>(entry.parent)].row);
            node.items = entry.items.size();
            ChildrenOf(node.parent).push_back(static_cast<int>(entry.row));
            // emplace keeps the first node when a code occurs twice, so a sheet row naming that
            // code goes to the one earlier in book order.
            nodeOfCode.emplace(node.code, static_cast<int>(entry.row));
        }
        size_t numberColumn = static_cast<size_t>(contents.quotas.ColumnIndex(L"denumber"));
        for (const TableRow& row : contents.quotas.rows)
            if (!row[numberColumn].IsNull()) numbersInUse.insert(CellText(row[numberColumn]));
        storedCount = nodes.size();
    }

    // For a parent of 0 or more the reference points into nodes, so it holds only until the next
    // push_back there; Add therefore fetches it after adding the node.
    std::vector<int>& ChildrenOf(int parent) { return parent < 0 ? topLevel : nodes[static_cast<size_t>(parent)].children; }

    // A new row under `parent`, taken back by Undo when its sheet row is refused.
    int Add(int parent, const std::wstring& code, const std::wstring& name) {
        Node node;
        node.code = code;
        node.name = name;
        node.parent = parent;
        node.isNew = true;
        nodes.push_back(node);
        int index = static_cast<int>(nodes.size()) - 1;
        ChildrenOf(parent).push_back(index);
        nodeOfCode.emplace(code, index);
        codesInUse.push_back(Ansi(code));
        return index;
    }
    // Removes the newest nodes first, so that each is the last in its parent's child list and in
    // codesInUse, and pop_back takes the right entry. Item counts and numbers need no undoing:
    // CheckItem changes them only once a row has passed.
    void Undo(size_t nodeCount) {
        while (nodes.size() > nodeCount) {
            const Node& node = nodes.back();
            ChildrenOf(node.parent).pop_back();
            nodeOfCode.erase(node.code);
            codesInUse.pop_back();
            nodes.pop_back();
        }
    }

    std::vector<Node> nodes;
    size_t storedCount = 0;
    std::vector<int> topLevel;
    std::map<std::wstring, int> nodeOfCode;
    std::vector<CString> codesInUse;
    std::set<std::wstring> numbersInUse;
};

struct PlannedItem {
    std::wstring number, name, unit, chapterCode;
    long long unitCode;
};

class RowChecker {
public:
    explicit RowChecker(Plan& plan) : m_plan(plan) {}

    // The node the row's chapter columns name (created in the plan where
    // new), -1 when they name none; false with the reason for a refusal.
    bool ResolveChapter(const std::vector<std::wstring>& fields, int& node, std::wstring& reason) {
        // -1 stands for the top level. Resolve takes node as the parent and replaces it with the
        // chapter found or made, so each turn of the loop goes one level down.
        node = -1;
        int depth = 0;
        for (; depth < 3; ++depth) {
            std::wstring code = TrimBlanks(fields[sheet::ChapterCode + 2 * depth]);
            const std::wstring& name = fields[sheet::ChapterName + 2 * depth];
            if (code.empty() && name.empty()) break;
            if (!Resolve(depth, code, name, node, reason)) return false;
        }
        // A gap is refused: with the chapter cells empty and a section filled in, depth stays 0
        // and the test at 1 reports a section without a chapter.
        for (int deeper = depth + 1; deeper < 3; ++deeper) {
            if (!TrimBlanks(fields[sheet::ChapterCode + 2 * deeper]).empty() || !fields[sheet::ChapterName + 2 * deeper].empty()) {
                reason = std::wstring(kSheetNames[deeper]) + L"没有所属的" + kSheetNames[deeper - 1];
                return false;
            }
        }
        return true;
    }

    bool CheckItem(int node, const std::vector<std::wstring>& fields, PlannedItem& item, std::wstring& reason) {
        if (node < 0) {
            reason = L"定额没有所属的章节";
            return false;
        }
        Node& chapter = m_plan.nodes[static_cast<size_t>(node)];
        // Planned sub-chapters count too, so an earlier row of the same sheet can close a chapter
        // to items. Resolve keeps the reverse rule.
        if (!chapter.children.empty()) {
            reason = OneLine(kHasSubChapterMessage);
            return false;
        }
        const CString calcUnit = Ansi(fields[sheet::CalculationUnit]);
        CString message;
        if (!QuotaFieldsKeepRules(Ansi(fields[sheet::Number]), Ansi(fields[sheet::Name]), Ansi(fields[sheet::Unit]), calcUnit,
                                  kAddBadUnitMessage, message)) {
            reason = OneLine(message);
            return false;
        }
        // The set holds the stored numbers and those of rows accepted earlier, so a number
        // repeated within the sheet is refused after its first accepted row.
        if (m_plan.numbersInUse.count(fields[sheet::Number])) {
            reason = OneLine(kDuplicateNumberMessage) + L" " + fields[sheet::Number];
            return false;
        }
        item.number = fields[sheet::Number];
        item.name = fields[sheet::Name];
        item.unit = fields[sheet::Unit];
        item.unitCode = _atoi64(UnitCodeFromName(calcUnit));
        item.chapterCode = chapter.code;
        m_plan.numbersInUse.insert(item.number);
        ++chapter.items;
        return true;
    }

private:
    bool Resolve(int depth, const std::wstring& code, const std::wstring& name, int& node, std::wstring& reason) {
        int parent = node;
        const std::wstring what = kSheetNames[depth];
        if (!code.empty()) {
            // A known code decides alone: the name cell is not compared with the stored name, but
            // the chapter must stand under the parent that the row gives.
            auto found = m_plan.nodeOfCode.find(code);
            if (found != m_plan.nodeOfCode.end()) {
                if (m_plan.nodes[static_cast<size_t>(found->second)].parent != parent) {
                    reason = what + L"编码 " + code + L" 在定额库中属于别的章节";
                    return false;
                }
                node = found->second;
                return true;
            }
            long long numbers[3];
            // Depth counts from 0 and levels from 1: the section columns, depth 1, take only a new
            // code of level 2.
            if (!ParseWellFormedCode(code, numbers) || CodeLevelBySuffix(code) != depth + 1) {
                reason = what + L"编码 " + code + L" 不是" + what + L"的编码";
                return false;
            }
            if (parent >= 0) {
                long long above[3];
                ParseWellFormedCode(m_plan.nodes[static_cast<size_t>(parent)].code, above);
                // The numbers above the code's own level must repeat the parent's: 2.3.4 under
                // 2.1.0 fails at the second place, 3 against 1.
                for (int place = 0; place < depth; ++place) {
                    if (numbers[place] != above[place]) {
                        reason = what + L"编码 " + code + L" 与所属章节的编码 " + m_plan.nodes[static_cast<size_t>(parent)].code + L" 不符";
                        return false;
                    }
                }
            }
        } else {
            // Without a code the name is looked for only among the parent's children, as sections
            // of different chapters may share a name; the first exact match wins.
            for (int child : m_plan.ChildrenOf(parent)) {
                if (m_plan.nodes[static_cast<size_t>(child)].name == name) {
                    node = child;
                    return true;
                }
            }
        }
        // Reached only when a chapter has to be created, so a blank name beside a known code is
        // accepted.
        if (IsBlankChapterName(Ansi(name))) {
            reason = what + L"名称为空";
            return false;
        }
        if (parent >= 0 && m_plan.nodes[static_cast<size_t>(parent)].items > 0) {
            reason = OneLine(kQuotaChapterGetsNoSubChapter);
            return false;
        }
        std::wstring newCode = code;
        if (newCode.empty()) {
            const std::wstring& parentCode = parent >= 0 ? m_plan.nodes[static_cast<size_t>(parent)].code : std::wstring();
            CString above = Ansi(parentCode);
            CString made = depth == 0   ? NewChapterCode(m_plan.codesInUse)
                           : depth == 1 ? NewSectionCode(ChapterNumberOf(above), m_plan.codesInUse)
                                        : NewSubSectionCode(ChapterNumberOf(above), SectionNumberOf(above), m_plan.codesInUse);
            newCode = made.ToUtf16();
        }
        node = m_plan.Add(parent, newCode, name);
        return true;
    }

    Plan& m_plan;
};

bool HeaderMatches(const std::vector<std::wstring>& fields) {
    if (fields.size() < sheet::ColumnCount) return false;
    for (int c = 0; c < sheet::ColumnCount; ++c)
        if (TrimBlanks(fields[static_cast<size_t>(c)]) != sheet::kHeaders[c]) return false;
    return true;
}

bool IsBlankRecord(const std::vector<std::wstring>& fields) {
    for (const std::wstring& field : fields)
        if (!TrimBlanks(field).empty()) return false;
    return true;
}

// Writes the planned rows: each new chapter row behind the rows the tree
// shows under its parent (a chapter at the end), as the window places a new
// one. When rows go between stored ones, the rows from the first of them on
// are numbered afresh in their new order, in one pass.
class PlanWriter {
public:
    PlanWriter(CDbConnection& connection, Plan& plan, const std::wstring& keyColumn)
        : m_connection(connection), m_plan(plan), m_key(QuoteIdentifier(Ansi(keyColumn))) {
        // Starts as the stored rows in their order; AddChapters inserts the new nodes here to work
        // out the final sequence before it touches the database.
        for (size_t n = 0; n < plan.storedCount; ++n) m_stored.push_back(static_cast<int>(n));
    }

    // Parents must come before their children in added, as their plan indices do: PositionFor
    // searches m_stored for the parent and counts on finding it.
    bool AddChapters(const std::vector<int>& added) {
        size_t firstMoved = m_stored.size();
        for (int node : added) {
            size_t position = PositionFor(node);
            if (position < m_stored.size()) firstMoved = std::min(firstMoved, position);
            m_stored.insert(m_stored.begin() + static_cast<long>(position), node);
        }
        CString table = schema::kChapterTable;
        // With stored keys 1, 2, 5 and a new row going in behind the first, next is 2: keys 2 and
        // 5 become -2 and -5, the new row takes 2, and the old rows end as 3 and 4. The detour
        // keeps a row from being given a key that another still holds. It needs keys that ascend
        // in stored order.
        long long next = firstMoved == 0 ? 1 : m_plan.nodes[static_cast<size_t>(m_stored[firstMoved - 1])].key + 1;
        // The rows behind stand aside under negative keys, then take their new ones.
        if (firstMoved < m_stored.size() &&
            !m_connection.Run("UPDATE " + table + " SET " + m_key + " = -" + m_key + " WHERE " + m_key + " >= ?", {next}))
            return false;
        for (size_t i = firstMoved; i < m_stored.size(); ++i, ++next) {
            // A stored row is found by its negated old key, which is why row.key is replaced only
            // after the statement has run.
            Node& row = m_plan.nodes[static_cast<size_t>(m_stored[i])];
            bool ok = row.isNew ? Insert(row, &next)
                                : m_connection.Run("UPDATE " + table + " SET " + m_key + " = ? WHERE " + m_key + " = ?", {next, -row.key});
            if (!ok) return false;
            row.key = next;
        }
        // Rows that only follow the stored ones are numbered by the database.
        for (size_t i = 0; i < firstMoved; ++i) {
            Node& row = m_plan.nodes[static_cast<size_t>(m_stored[i])];
            if (row.isNew && (!Insert(row, nullptr) || !m_connection.NewRowKey(row.key))) return false;
        }
        return true;
    }

    // The item refers to its chapter by code, not by key, so the renumbering in AddChapters leaves
    // old and new items attached.
    bool AddItem(const PlannedItem& item) {
        return m_connection.Run(CString("INSERT INTO ") + schema::kQuotaTable + "(denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)",
                                {CSqlValue(std::wstring_view(item.number)), CSqlValue(std::wstring_view(item.name)),
                                 CSqlValue(std::wstring_view(item.unit)), item.unitCode, CSqlValue(std::wstring_view(item.chapterCode))});
    }

private:
    // Behind the last row that the tree shows under the node's parent.
    size_t PositionFor(int node) const {
        int parent = m_plan.nodes[static_cast<size_t>(node)].parent;
        if (parent < 0) return m_stored.size();
        size_t at = 0;
        while (m_stored[at] != parent) ++at;
        int level = LevelOf(parent);
        // Passes the rows of a deeper level than the parent's, which form its block. For parent
        // 1.0.0 followed by 1.1.0, 1.1.1 and 2.0.0, the new row goes in front of 2.0.0. Rows with
        // a null code, at level 4, are passed along with the block.
        size_t position = at + 1;
        while (position < m_stored.size() && LevelOf(m_stored[position]) > level) ++position;
        return position;
    }
    bool Insert(const Node& row, const long long* key) {
        CSqlValue code{std::wstring_view(row.code)}, name{std::wstring_view(row.name)};
        if (!key) return m_connection.Run(CString("INSERT INTO ") + schema::kChapterTable + "(sura, suraname) VALUES(?, ?)", {code, name});
        return m_connection.Run(CString("INSERT INTO ") + schema::kChapterTable + "(" + m_key + ", sura, suraname) VALUES(?, ?, ?)",
                                {*key, code, name});
    }
    int LevelOf(int node) const {
        const Node& n = m_plan.nodes[static_cast<size_t>(node)];
        return n.codeNull ? 4 : CodeLevelBySuffix(Ansi(n.code));
    }

    CDbConnection& m_connection;
    Plan& m_plan;
    CString m_key;
    std::vector<int> m_stored;  // node indices in stored order
};
}  // namespace

// Trouble with the sheet, the library or the database goes to failure, while a bad row goes to
// refused with its line. The sheet is parsed and its header checked before the library is opened.
SheetImportResult CCsvSheetImport::Run(const std::wstring& sheetPath, const std::wstring& libraryPath, bool skipRefusedRows) {
    SheetImportResult result;
    std::string bytes;
    if (!ReadWholeFile(sheetPath, bytes, result.failure)) return result;
    SheetText sheetText = DecodeSheetBytes(bytes);
    result.encoding = sheetText.encoding;
    std::vector<CsvRecord> records;
    int badLine = 0;
    if (!CCsvReader::Read(sheetText.text, records, badLine)) {
        result.failure = L"第 " + std::to_wstring(badLine) + L" 行的引号没有结束：" + sheetPath;
        return result;
    }
    size_t first = 0;
    while (first < records.size() && IsBlankRecord(records[first].fields)) ++first;
    if (first == records.size() || !HeaderMatches(records[first].fields)) {
        std::wstring header;
        for (int c = 0; c < sheet::ColumnCount; ++c) header += (c ? L"," : L"") + std::wstring(sheet::kHeaders[c]);
        result.failure = L"表格的第一行应是表头 " + header + L"：" + sheetPath;
        return result;
    }

    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(libraryPath, result.failure);
    LibraryContents contents;
    if (!file || !file->Read(contents, result.failure)) return result;

    Plan plan(contents);
    RowChecker checker(plan);
    std::vector<int> newChapters;
    std::vector<PlannedItem> items;
    for (size_t r = first + 1; r < records.size(); ++r) {
        // A copy, since the cells are changed below while the test for surplus columns needs the
        // record as read.
        std::vector<std::wstring> fields = records[r].fields;
        for (std::wstring& field : fields) field = sheet::TextFromCell(field);
        if (IsBlankRecord(fields)) continue;
        ++result.rowsRead;
        // Short rows are padded with empty cells and surplus ones cut, so that an index from
        // sheet::Column stays in range.
        fields.resize(sheet::ColumnCount);
        size_t nodesBefore = plan.nodes.size();
        int node = -1;
        std::wstring reason;
        bool hasItem = false;
        for (int c = sheet::Number; c <= sheet::CalculationUnit; ++c) hasItem = hasItem || !TrimBlanks(fields[static_cast<size_t>(c)]).empty();
        // Surplus cells are tolerated while blank, such as those from trailing commas; content
        // there refuses the row.
        if (records[r].fields.size() > sheet::ColumnCount && !IsBlankRecord(std::vector<std::wstring>(
                                                                 records[r].fields.begin() + sheet::ColumnCount, records[r].fields.end()))) {
            reason = L"多于 " + std::to_wstring(sheet::ColumnCount) + L" 列";
        }
        PlannedItem item;
        // The order matters: ResolveChapter sets node and may add chapters to the plan, CheckItem
        // works on that node, and neither runs once there is a reason for refusal.
        bool accepted = reason.empty() && checker.ResolveChapter(fields, node, reason) &&
                        (!hasItem || checker.CheckItem(node, fields, item, reason));
        if (!accepted && reason.empty()) reason = L"章节为空";
        if (accepted && !hasItem && node < 0) {
            accepted = false;
            reason = L"章节为空";
        }
        if (!accepted) {
            // Takes out the chapters this row added, so that no later row can land in one that
            // only a refused row named.
            plan.Undo(nodesBefore);
            result.refused.push_back({records[r].line, reason});
            continue;
        }
        // Ascending indices put a chapter before its own sections, as AddChapters needs.
        for (size_t n = nodesBefore; n < plan.nodes.size(); ++n) newChapters.push_back(static_cast<int>(n));
        if (hasItem) items.push_back(item);
    }
    // Unless refused rows are to be skipped, a single one ends the import before the transaction
    // begins.
    if (!result.refused.empty() && !skipRefusedRows) return result;

    CDbConnection& connection = file->Connection();
    PlanWriter writer(connection, plan, contents.chapters.columns[0].name);
    bool ok = connection.BeginWrite();
    // Each step runs only if those before it succeeded, so the first failure skips the rest and
    // leads to Rollback.
    ok = ok && writer.AddChapters(newChapters);
    for (size_t i = 0; ok && i < items.size(); ++i) ok = writer.AddItem(items[i]);
    ok = ok && connection.Commit();
    if (!ok) {
        // The error text is read before Rollback makes another call on the connection.
        result.failure = L"写入定额库失败，定额库未改变：" + connection.LastError().ToUtf16();
        connection.Rollback();
        return result;
    }
    result.chaptersAdded = newChapters.size();
    result.itemsAdded = items.size();
    result.written = true;
    return result;
}
