// Taxonomy: the item taxonomy, a directed acyclic graph over item numbers
// (every node may have several parents), with its depth and size
// statistics. Read from the binary taxonomy file of binary input, or built
// from the kernel's taxonomy tables; written by the conversion mode.
//
// Binary taxonomy file: pairs without header, each child (int32) then
// parent (int32), big-endian.
#ifndef ZYR_MINING_ASSOC_TAXONOMY_H
#define ZYR_MINING_ASSOC_TAXONOMY_H

#include "mining/assoc/constraints/TaxNode.h"

#include <memory>
#include <string>
#include <vector>

class ItemHash;

class Taxonomy {
public:
    // Reads the binary taxonomy file. An unreadable file ends the run (8045,
    // status -2), a negative item number too (8043, status -2), a cycle in
    // the parent links with 8095 and status -1.
    explicit Taxonomy(const char* file);
    // Builds the taxonomy of kernel input from the parameter file's taxonomy
    // paths, starting at the data's item category: data items keep their
    // numbers (rows of other items are skipped), categories are numbered
    // after them. A cycle among the path categories or the links ends the
    // run (8095, status -1); a table not read to its end too (8075, -2).
    Taxonomy(ItemHash& h, int32_t itemCat);
    ~Taxonomy();
    Taxonomy(const Taxonomy&) = delete;
    Taxonomy& operator=(const Taxonomy&) = delete;

    // Enters parent p of child x (a link given twice is entered once).
    void add(ItemNo p, ItemNo x);
    // 1 when a is a parent of x or an ancestor of one of its parents.
    int ancestor(ItemNo x, ItemNo a) const;
    // Traces the statistics.
    void display_stat() const;
    // Writes the binary taxonomy file, which must not exist (8048 ends the
    // run, status -2). 0, or -2 after a failed write, with the file removed.
    short convert(const char* file) const;

    // The node of item x, or null.
    const TaxNode* node(ItemNo x) const {
        return x >= 0 && x < table_size ? nodes[static_cast<std::size_t>(x)].get() : nullptr;
    }

    // Levels, cycle check and statistics, once every link is entered.
    void finish();

    std::vector<std::unique_ptr<TaxNode>> nodes;
    int32_t table_size = 16384;
    int32_t max_item = 0;
    int32_t nleaves = 0;
    int32_t ninterior = 0;
    int32_t nroots = 0;
    int32_t nchild_links = 0;
    int32_t max_children = 0;
    int32_t max_parents = 0;
    int32_t max_depth = 0;
    std::vector<int32_t> depth_count;

    // Bytes held by all taxonomies and flattened taxonomies.
    static int64_t mem_used;

protected:
    Taxonomy();

private:
    void grow(ItemNo largest);
    void computeLevels();
    void computeStatistics();
    int64_t charged_ = 0;
};

#endif
