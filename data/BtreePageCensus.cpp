/*
 * Sorts the pages of a SQLite file into table, index and other pages from their headers, noting
 * the child links of interior pages on the way. Take must see page 1 first, because it sets the
 * usable size the other headers are checked against; Holds then goes through the collected links
 * once the pages are in.
 */
#include "BtreePageCensus.h"

namespace {
// Numbers are stored high byte first: the bytes 1, 2 read as 258.
int Two(const unsigned char* at) { return (at[0] << 8) | at[1]; }
int64_t Four(const unsigned char* at) {
    return (static_cast<int64_t>(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3];
}
const int kFileHeaderBytes = 100;
}  // namespace

CBtreePageCensus::CBtreePageCensus(int pageSize, int64_t pageCount)
    : m_pageSize(pageSize), m_usable(pageSize), m_kinds(static_cast<size_t>(pageCount), NotBtree) {}

// A b-tree page's header: its kind, the cell count and content start
// within the page, and each cell's offset inside the content area.
CBtreePageCensus::Kind CBtreePageCensus::ReadHeader(const unsigned char* page, int at, bool& interior) const {
    const unsigned char* header = page + at;
    Kind kind = NotBtree;
    switch (header[0]) {
        case 2: kind = IndexPage, interior = true; break;
        case 5: kind = TablePage, interior = true; break;
        case 10: kind = IndexPage, interior = false; break;
        case 13: kind = TablePage, interior = false; break;
        default: return NotBtree;
    }
    int headerBytes = interior ? 12 : 8;
    int cells = Two(header + 3);
    int content = Two(header + 5);
    // Two bytes cannot hold 65536, so it is stored as 0; on a smaller page the next check refuses
    // it.
    if (content == 0) content = 65536;
    int pointersEnd = at + headerBytes + 2 * cells;
    if (pointersEnd > content || content > m_usable) return NotBtree;
    for (int i = 0; i < cells; ++i) {
        int cell = Two(page + at + headerBytes + 2 * i);
        if (cell < content || cell + (interior ? 4 : 1) > m_usable) return NotBtree;
    }
    return kind;
}

void CBtreePageCensus::Take(int64_t number, const unsigned char* page) {
    // Only the b-tree header moves behind the file header; cell offsets still count from the start
    // of the page.
    int at = number == 1 ? kFileHeaderBytes : 0;
    if (number == 1) m_usable = m_pageSize - page[20];  // bytes reserved at each page's end
    if (number < 1 || number > static_cast<int64_t>(m_kinds.size())) return;
    bool interior = false;
    Kind kind = ReadHeader(page, at, interior);
    m_kinds[number - 1] = kind;
    if (kind == NotBtree || !interior) return;
    int cells = Two(page + at + 3);
    for (int i = 0; i < cells; ++i) m_links.push_back({Four(page + Two(page + at + 12 + 2 * i)), kind});
    // The rightmost child sits in the header, so 3 cells give 4 links.
    m_links.push_back({Four(page + at + 8), kind});
}

bool CBtreePageCensus::Holds(const std::vector<int64_t>& roots) const {
    const int64_t pages = static_cast<int64_t>(m_kinds.size());
    std::vector<unsigned char> named(m_kinds.size(), 0);
    // A number outside the file or named before fails, so two parents cannot share a child.
    auto nameOnce = [&](int64_t page) {
        if (page < 1 || page > pages || named[page - 1]) return false;
        named[page - 1] = 1;
        return m_kinds[page - 1] != NotBtree;
    };
    if (!nameOnce(1)) return false;
    for (int64_t root : roots)
        if (root != 1 && !nameOnce(root)) return false;
    for (const Link& link : m_links)
        if (!nameOnce(link.child) || m_kinds[link.child - 1] != link.kind) return false;
    return true;
}
