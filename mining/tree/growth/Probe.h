// Probe: the record-id probe of a node split. While the test attribute's
// list of a node is read, the probe notes the record ids of one side; while
// the node's other lists are read, it answers for each record id whether it
// was noted. HashProbe is a hash set sized by the ids to note, BitProbe a
// bit map over every record id of the run. In the parallel build every task
// notes the records it holds and synchronize combines the notes of all
// tasks before the probe is asked.
#ifndef ZYR_MINING_TREE_PROBE_H
#define ZYR_MINING_TREE_PROBE_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Buf;

namespace zyr::tree {

class Probe {
public:
    Probe() = default;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    virtual ~Probe() = default;

    virtual const char* type() const = 0;
    virtual void clear() = 0;
    // 1 when the id was accepted, 0 otherwise.
    virtual int consider(int recordId, char noted) = 0;
    // 1 for a noted id, 0 for one not noted; -1 when the probe cannot tell.
    virtual int probe(int recordId) const = 0;
    // Combines the notes of all tasks (collective in the parallel build); 1.
    virtual int synchronize() = 0;

    std::int32_t count = 0;
    std::int32_t capacity = 0;
    // Bytes of one reduction piece: the runtime's message length in KiB.
    std::int32_t chunkSize = 0;
};

class HashProbe : public Probe {
public:
    explicit HashProbe(int n);
    ~HashProbe() override;

    // Bytes a probe for n ids needs.
    static long requiredMemory(int n);

    const char* type() const override { return "HashProbe"; }
    void clear() override;
    int consider(int recordId, char noted) override;
    int probe(int recordId) const override;
    int synchronize() override;
    // Synchronizes the probes together, with one gathering of all their
    // notes where each synchronize gathers its own: every probe ends with
    // the table of its own synchronize. Collective; every task gives the
    // same number of probes, in the same order. 1, or 0 when the gathering
    // failed (on every task alike).
    static int synchronizeAll(const std::vector<HashProbe*>& probes);
    // Test hook: the next gathering, once done, counts as failed (set on
    // every task, as a refused gathering fails on every task).
    static bool failNextGather;

private:
    void makeTable(std::int64_t above);
    // The table of the gathered notes, given as pieces in rank order.
    void fill(const std::vector<std::pair<const char*, int>>& pieces);
    void store(std::int32_t key);

    std::vector<std::int32_t> table_;
    // The parallel build's notes until synchronize builds the table.
    std::unique_ptr<Buf> notes_;
    bool parallel_;
};

// A hash probe under another name; no growth step creates one.
class IndexProbe : public HashProbe {
public:
    using HashProbe::HashProbe;
    const char* type() const override { return "IndexProbe"; }
};

class BitProbe : public Probe {
public:
    explicit BitProbe(int records);
    ~BitProbe() override;

    static long requiredMemory(int n);

    const char* type() const override { return "BitProbe"; }
    void clear() override;
    int consider(int recordId, char noted) override;
    int probe(int recordId) const override;
    int synchronize() override;

    long byteCount() const { return static_cast<long>(bits_.size()); }

private:
    std::vector<unsigned char> bits_;
};

} // namespace zyr::tree

#endif
