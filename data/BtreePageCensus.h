#pragma once
// What each page of a database file is, taken as its pages go by in order,
// and whether the b-trees hang together: every page an interior page names
// as a child, and every root, is a b-tree page with a sound header, of the
// same kind as its parent (table or index), named by one parent only.
#include <cstdint>
#include <vector>

class CBtreePageCensus {
public:
    CBtreePageCensus(int pageSize, int64_t pageCount);

    // Page `number` (1 for the first) with its bytes. Pages that are not
    // b-tree pages (overflow, free list) are taken and told apart later;
    // a page never taken is none.
    void Take(int64_t number, const unsigned char* page);

    // After every page was taken: true when the roots (the schema's root
    // pages; page 1 is always one) and every child named lead to b-tree
    // pages as described above.
    bool Holds(const std::vector<int64_t>& roots) const;

private:
    enum Kind : unsigned char { NotBtree = 0, TablePage = 1, IndexPage = 2 };
    struct Link {
        int64_t child;
        Kind kind;
    };
    Kind ReadHeader(const unsigned char* page, int at, bool& interior) const;

    int m_pageSize;
    int m_usable;
    std::vector<Kind> m_kinds;  // by page number - 1
    std::vector<Link> m_links;  // children named by interior pages
};
