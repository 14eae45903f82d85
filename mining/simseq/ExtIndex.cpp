// ExtIndex: the external window index. The windows are buffered, every full
// buffer is sorted on the first split dimension and written as a run, and
// the runs are merged into the index file; the joins read it back one
// stripe of that dimension at a time, into a tree or into sorted buffers.
// Files of an earlier run are checked before their ids and positions index
// anything.
#include "mining/simseq/Index.h"

#include "mining/simseq/Db.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyr::simseq {

// Builds a window index on disk and joins it with itself while holding two neighbouring stripes in
// memory. During a build extSink_ diverts the records of Index::InsertData into an ExtDataSet,
// which must see finishSaveToDisk before MwaySort so that the last buffer takes part in the merge.
// The join opens the result through extPrologue, draws records with readStored and ends with
// extEpilogue. Everything rests on the file being sorted on dimensionOrder[0], since a stripe is
// complete as soon as a record of a later one turns up. A positive runSizeOverride replaces the
// default of 1000000 records a run.
long Index::runSizeOverride = 0;

namespace {

// Ends the process with -2, so callers need no path after it. The message carries the file name
// only when a step is given; stderr gets the name either way.
[[noreturn]] void fatal(const std::string& text, const std::string& name, long number,
                        const char* step = nullptr) {
    std::cerr << text << name << "\n";
    std::cerr.flush();
    if (step != nullptr) {
        ZYRMsg::exception(-2, 2, number, name.c_str(), step);
    } else {
        ZYRMsg::exception(-2, 2, number);
    }
    std::exit(-2);
}

// A file of the run: a scratch file when scratch is set, else the user's
// own name, replaced.
FILE* createFile(const std::string& name, bool scratch) {
    int fd =
        scratch ? createScratchFile(name) : open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        // No FILE owns the descriptor when fdopen fails, so it has to be closed here.
        close(fd);
    }
    return f;
}

// Writes big-endian whatever the machine's byte order, 258 as 00 00 01 02, and toInt reads it
// back. The result of fwrite is not looked at here; callers test ferror on the stream afterwards.
void putInt(FILE* f, std::int32_t v) {
    unsigned char b[4];
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int k = 3; k >= 0; --k) {
        b[k] = static_cast<unsigned char>(u & 0xff);
        u >>= 8;
    }
    std::fwrite(b, 1, 4, f);
}

std::int32_t toInt(const unsigned char* b) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) {
        u = (u << 8) | b[k];
    }
    return static_cast<std::int32_t>(u);
}

long fanIn() {
    rlimit rl{};
    long limit = 1024;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
        limit = static_cast<long>(rl.rlim_cur);
    }
    // Leaves 32 descriptors for other open files: a limit of 256 gives 224 runs at a time, and an
    // unlimited or unknown one gives 1024 - 32 = 992. The lower bound of 2 matters to MwaySort,
    // whose passes would never reduce the number of runs with a width of 1.
    return std::max(2L, std::min(1000L, limit - 32));
}

// The buffered windows of an external build, its runs and their merge.
class ExtDataSet {
public:
    ExtDataSet(const PatternPar& par, std::string indexName, bool indexIsScratch, long runSize,
               long sortDim)
        : w_(par.windowSize), sortDim_(sortDim), runSize_(std::max(1L, runSize)),
          indexName_(std::move(indexName)), indexIsScratch_(indexIsScratch), base_(tempName()) {
        buffer_.reserve(static_cast<std::size_t>(std::min(runSize_, 100000L)));
    }

    void InsertData(const Data& rec) {
        // The buffer is written when the next record arrives, not when it fills up, so after the
        // last insert it still holds records that finishSaveToDisk has to write.
        if (static_cast<long>(buffer_.size()) == runSize_) {
            writeRun("ExtDataSet::InsertData", "1");
        }
        buffer_.push_back(rec);
    }

    // Writes a run even when the buffer is empty. The merge thus has at least one input, and a
    // build without windows still yields an index file with its header.
    void finishSaveToDisk() { writeRun("ExtDataSet::finishSaveToDisk", "2"); }

    // Merges in passes until the remaining runs can be open together: with a width of 1000, 2500
    // runs become 3, and the last merge joins these into the index. Merged runs are numbered on
    // from runs_, so their names never meet those of runs still waiting. The header goes into the
    // last output alone, because the reader of a run expects records from its first byte.
    void MwaySort() {
        // Swapping with an empty vector gives the memory back, which clear would not do, before
        // merge allocates its read buffers.
        std::vector<Data>().swap(buffer_);
        std::vector<std::string> names;
        for (long i = 0; i < runs_; ++i) {
            names.push_back(runName(i));
        }
        long next = runs_;
        long width = fanIn();
        while (static_cast<long>(names.size()) > width) {
            std::vector<std::string> merged;
            for (std::size_t i = 0; i < names.size(); i += static_cast<std::size_t>(width)) {
                std::size_t end = std::min(names.size(), i + static_cast<std::size_t>(width));
                std::vector<std::string> part(names.begin() + static_cast<long>(i),
                                              names.begin() + static_cast<long>(end));
                std::string out = runName(next++);
                merge(part, out, true, false);
                merged.push_back(out);
            }
            names.swap(merged);
        }
        merge(names, indexName_, indexIsScratch_, true);
    }

private:
    std::string runName(long i) const { return base_ + std::to_string(i); }

    void writeRun(const char* where, const char* step) {
        std::sort(buffer_.begin(), buffer_.end(),
                  [this](const Data& a, const Data& b) { return a[sortDim_] < b[sortDim_]; });
        std::string name = runName(runs_);
        FILE* f = createFile(name, true);
        if (f == nullptr) {
            fatal(std::string(where) + ": Error - Cannot open ", name, 8200, step);
        }
        std::vector<unsigned char> bytes(static_cast<std::size_t>(Data::storedSize(w_)));
        for (const Data& d : buffer_) {
            d.copyToBuffer(bytes.data());
            if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
                // A short write just leaves the loop; the stream's error flag then leads to the
                // fatal exit below. The test of fclose there catches errors that appear when the
                // last buffered bytes are flushed.
                break;
            }
        }
        if (std::ferror(f) != 0 || std::fclose(f) != 0) {
            // An index that silently lost windows would miss pairs.
            fatal(std::string(where) + ": Error while writing to ", name, 8223);
        }
        ++runs_;
        buffer_.clear();
    }

    // Merges runs into out (with the index header when header is set),
    // equal components in slot order; removes the runs.
    void merge(const std::vector<std::string>& names, const std::string& out, bool scratch,
               bool header) {
        FILE* o = createFile(out, scratch);
        if (o == nullptr) {
            fatal("ExtDataSet::MwaySort: Error - Cannot open ", out, 8200, "3");
        }
        if (header) {
            putInt(o, static_cast<std::int32_t>(w_));
            putInt(o, static_cast<std::int32_t>(sortDim_));
        }
        const std::size_t size = static_cast<std::size_t>(Data::storedSize(w_));
        // Shares the records of one run buffer among the inputs, so a merge needs about as much
        // record memory as the build did: a run size of 1000000 and 4 runs give 250000 records for
        // each.
        const std::size_t per = static_cast<std::size_t>(
            std::max(1L, runSize_ / std::max(1L, static_cast<long>(names.size()))));
        struct Run {
            FILE* f = nullptr;
            std::vector<unsigned char> bytes;
            std::size_t n = 0;
            std::size_t pos = 0;
            bool eof = false;
        };
        std::vector<Run> runs(names.size());
        auto fill = [&](Run& r) {
            r.bytes.resize(per * size);
            r.n = std::fread(r.bytes.data(), size, per, r.f);
            r.pos = 0;
            if (r.n < per) {
                r.eof = true;
            }
        };
        // Decodes the sort component alone from the stored bytes, as the record's doubles come
        // first: for sortDim_ 3 it reads bytes 24 to 31 of the record. The records themselves are
        // copied to the output undecoded, so this must follow the layout of Data::copyToBuffer.
        auto key = [&](const Run& r) {
            const unsigned char* p = r.bytes.data() + r.pos * size + 8 * sortDim_;
            std::uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                bits = (bits << 8) | p[k];
            }
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        };
        for (std::size_t r = 0; r < names.size(); ++r) {
            runs[r].f = std::fopen(names[r].c_str(), "rb");
            if (runs[r].f == nullptr) {
                fatal("ExtDataSet::MwaySort: Error - Cannot open ", names[r], 8222);
            }
            fill(runs[r]);
        }
        while (true) {
            long best = -1;
            double bestKey = 0;
            for (std::size_t r = 0; r < runs.size(); ++r) {
                // An input with nothing left in its block is passed over; when no input has a
                // record, best stays -1 and the merge ends.
                if (runs[r].pos < runs[r].n) {
                    double k = key(runs[r]);
                    if (best < 0 || k < bestKey) {
                        best = static_cast<long>(r);
                        bestKey = k;
                    }
                }
            }
            if (best < 0) {
                break;
            }
            Run& r = runs[static_cast<std::size_t>(best)];
            if (std::fwrite(r.bytes.data() + r.pos * size, 1, size, o) != size) {
                fatal("ExtDataSet::MwaySort: Error while writing to ", out, 8223);
            }
            ++r.pos;
            // When the run's length is a multiple of per, the last full block does not show the
            // end yet. One more fill then yields no records and sets eof.
            if (r.pos == r.n && !r.eof) {
                fill(r);
            }
        }
        for (Run& r : runs) {
            std::fclose(r.f);
        }
        if (std::ferror(o) != 0 || std::fclose(o) != 0) {
            fatal("ExtDataSet::MwaySort: Error while writing to ", out, 8223);
        }
        // The inputs go after the output has been closed without an error, since until then they
        // are the one complete copy of their windows.
        for (const std::string& n : names) {
            std::remove(n.c_str());
        }
    }

    long w_;
    long sortDim_;
    long runSize_;
    std::string indexName_;
    bool indexIsScratch_;
    std::string base_;
    long runs_ = 0;
    std::vector<Data> buffer_;
};

} // namespace

// The three names share one base. Without an index file name that base is temporary, and
// extEpilogue deletes the files after the join.
void Index::setUpFiles() {
    std::string base = par_.indexFile.empty() ? tempName() : par_.indexFile;
    indexFileName_ = base + ".Index";
    seqLenFileName_ = base + ".SeqLen";
    seqIdFileName_ = base + ".SeqId";
}

void Index::buildExternal(Db* db) {
    const bool scratch = par_.indexFile.empty();
    long runSize = runSizeOverride > 0 ? runSizeOverride : 1000000;
    ExtDataSet ext(par_, indexFileName_, scratch, runSize, dimensionOrder[0]);
    // The sink refers to the local ext, so it must be reset before this function returns. While it
    // is set, Index::InsertData builds no tree.
    extSink_ = [&ext](const Data& rec) { ext.InsertData(rec); };
    if (db != nullptr) {
        DbIter iter(*db);
        while (par_.maxSequences == -1 || numSequences_ < par_.maxSequences) {
            Sequence* seq = iter();
            if (seq == nullptr) {
                break;
            }
            // The tables are indexed by sequence id, not by order of arrival. Ids that are passed
            // over get length 0 and stay unmarked in met_.
            if (static_cast<long>(seqLengths_.size()) <= seq->seqId) {
                seqLengths_.resize(static_cast<std::size_t>(seq->seqId + 1), 0);
                met_.resize(static_cast<std::size_t>(seq->seqId + 1), 0);
            }
            seqLengths_[static_cast<std::size_t>(seq->seqId)] = seq->length();
            met_[static_cast<std::size_t>(seq->seqId)] = 1;
            const char* name = db->seqIdField != nullptr
                                   ? db->seqIdField->getDescriptionOfIndex(seq->seqId)
                                   : nullptr;
            InsertWindowsofSequence(*seq, name);
            ++numSequences_;
        }
    } else if (!par_.syntheticFile.empty()) {
        readVectorFile();
    } else {
        generateVectors(par_.syntheticCount, par_.seed);
    }
    ext.finishSaveToDisk();
    ext.MwaySort();
    extSink_ = nullptr;
    // Synthetic vectors belong to no series, so they get no length or name file, and extPrologue
    // does not look for any.
    if (db == nullptr) {
        return;
    }
    // Length and name files: entry i is sequence id i.
    FILE* len = createFile(seqLenFileName_, scratch);
    if (len == nullptr) {
        fatal("Index::Index: Error - Cannot open ", seqLenFileName_, 8200, "2");
    }
    for (long n : seqLengths_) {
        putInt(len, static_cast<std::int32_t>(n));
    }
    if (std::ferror(len) != 0 || std::fclose(len) != 0) {
        fatal("Index::Index: Error while writing to ", seqLenFileName_, 8223);
    }
    std::vector<std::string> names = db->gen_map(static_cast<long>(seqLengths_.size()));
    FILE* ids = createFile(seqIdFileName_, scratch);
    if (ids == nullptr) {
        fatal("Index::Index: Error - Cannot open ", seqIdFileName_, 8200, "2");
    }
    for (std::size_t i = 0; i < seqLengths_.size(); ++i) {
        std::string n = cleanName(names[i].c_str());
        // The brackets are the separators readSeqIds relies on: it takes the characters up to the
        // next closing bracket as one name.
        std::fputc('[', ids);
        std::fputs(n.c_str(), ids);
        std::fputc(']', ids);
    }
    if (std::ferror(ids) != 0 || std::fclose(ids) != 0) {
        fatal("Index::Index: Error while writing to ", seqIdFileName_, 8223);
    }
}

// The unnamed long merely selects this overload. deriveParameters has to come first, because
// buildExternal sorts on the dimensionOrder[0] it sets. Modes other than 1 and 2 write nothing
// here, and a join then opens whatever file bears the name.
Index::Index(PatternPar& par, AlgStat& stat, Db& db, long) : par_(par), stat_(stat) {
    deriveParameters(par_);
    setUpFiles();
    if (par_.indexMode == 1 || par_.indexMode == 2) {
        buildExternal(&db);
    }
}

// As above for synthetic vectors; the null Db makes buildExternal read the vector file or generate
// the vectors.
Index::Index(PatternPar& par, AlgStat& stat, long, unsigned char) : par_(par), stat_(stat) {
    deriveParameters(par_);
    setUpFiles();
    if (par_.indexMode == 1 || par_.indexMode == 2) {
        buildExternal(nullptr);
    }
}

void Index::readSeqLengths() {
    // After a build in this run the lengths are already in memory and must not be appended a
    // second time.
    if (!seqLengths_.empty() || numSequences_ > 0) {
        return;
    }
    FILE* f = std::fopen(seqLenFileName_.c_str(), "rb");
    if (f == nullptr) {
        // Only stitching makes a missing length file fatal at this point.
        if (par_.doStitch) {
            fatal("Index::ExtSelfEpsilonJoin: Error - Cannot open ", seqLenFileName_, 8222);
        }
        return;
    }
    unsigned char b[4];
    while (std::fread(b, 1, 4, f) == 4) {
        seqLengths_.push_back(toInt(b));
    }
    std::fclose(f);
    numSequences_ = static_cast<long>(seqLengths_.size());
    met_.assign(seqLengths_.size(), 1);
}

// Needs the lengths first, as it keeps at most one name for each entry of seqLengths_. The opening
// bracket is consumed before the loop and again after each name, so "[ab][c]" gives "ab" and "c",
// and "[]" gives an empty name that keeps later ones at their index.
void Index::readSeqIds() {
    FILE* f = std::fopen(seqIdFileName_.c_str(), "rb");
    if (f == nullptr) {
        if (par_.doStitch) {
            fatal("Index::ExtSelfEpsilonJoin: Error - Cannot open ", seqIdFileName_, 8222);
        }
        return;
    }
    seqNames_.clear();
    int c = std::fgetc(f);
    std::string name;
    while (c != EOF && (c = std::fgetc(f)) != EOF) {
        if (c == ']') {
            if (seqNames_.size() < seqLengths_.size()) {
                seqNames_.push_back(name);
            }
            name.clear();
            c = std::fgetc(f); // the "[" of the next name
        } else {
            name.push_back(static_cast<char>(c));
        }
    }
    std::fclose(f);
}

bool Index::readStored(FILE* in, Data& rec) {
    const long w = par_.windowSize;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(Data::storedSize(w)));
    // Fewer bytes than a whole record mean the end of the records, not an error; extPrologue has
    // already checked that the file size is a whole number of them.
    if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) {
        return false;
    }
    rec.copyFromBuffer(bytes.data(), w);
    ++extRead_;
    bool ok = true;
    for (long i = 0; i < w; ++i) {
        ok = ok && std::isfinite(rec[i]);
    }
    if (!par_.useSyntheticData) {
        // The id is tested before it indexes seqLengths_, and the && chain keeps that order. With
        // length 100 and windows of 10, position 90 passes and 91 is refused.
        ok = ok && rec.seqId >= 0 && rec.seqId < static_cast<long>(seqLengths_.size()) &&
             rec.position >= 0 &&
             rec.position + w <= seqLengths_[static_cast<std::size_t>(rec.seqId)];
    }
    if (!ok) {
        // Ids and positions of a stored index name the length and name
        // tables: a record that does not fit them is refused.
        fatal("Index::ExtSelfEpsilonJoin: Invalid record in ", indexFileName_, 8222);
    }
    return true;
}

// An index that cannot be opened leaves in null and returns the bag with no joined pairs, so
// callers must test in; an index that does not match ends the run.
std::unique_ptr<WinMatchBag> Index::extPrologue(FILE*& in, const char* who) {
    std::unique_ptr<WinMatchBag> bag = newBag();
    if (!par_.useSyntheticData) {
        readSeqLengths();
        readSeqIds();
    }
    in = std::fopen(indexFileName_.c_str(), "rb");
    if (in == nullptr) {
        std::cerr << who << ": Error - Cannot open " << indexFileName_ << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, 2, 8222);
        return bag;
    }
    // The header and the size must be those of this run's windows.
    const long w = par_.windowSize;
    unsigned char h[8];
    struct stat st {};
    // Windows of 10 values take 104 bytes, so a file of 320 bytes holds (320 - 8) / 104 = 3
    // records. Stripe width is not part of the header: the sort does not depend on it, and an
    // index can serve runs with another epsilon.
    bool ok = std::fread(h, 1, 8, in) == 8 && toInt(h) == w && toInt(h + 4) == dimensionOrder[0] &&
              fstat(fileno(in), &st) == 0 && st.st_size >= 8 &&
              (st.st_size - 8) % Data::storedSize(w) == 0;
    if (!ok) {
        std::fclose(in);
        in = nullptr;
        fatal(std::string(who) + ": Error - Not an index of this window size: ", indexFileName_,
              8222);
    }
    extRecords_ = static_cast<long>((st.st_size - 8) / Data::storedSize(w));
    return bag;
}

// A named index stays for later runs. Temporary files go after the first join, so that join must
// be the last reader.
void Index::extEpilogue() {
    if (par_.indexFile.empty()) {
        std::remove(indexFileName_.c_str());
        if (!par_.useSyntheticData) {
            std::remove(seqLenFileName_.c_str());
            std::remove(seqIdFileName_.c_str());
        }
    }
}

// Hangs one subtree for each stripe under a hand-made root and fills them as the join advances.
// Before stripe i is joined, stripe i + 1 has been loaded, and stripe i is freed afterwards. This
// is enough because deriveParameters makes stripes at least epsilon wide for the external modes,
// so partners lie in the same or the next stripe.
std::unique_ptr<WinMatchBag> Index::ExtSelfEpsilonJoin() {
    FILE* in = nullptr;
    std::unique_ptr<WinMatchBag> bag = extPrologue(in, "Index::ExtSelfEpsilonJoin");
    if (in != nullptr) {
        par_.stripeReach = 1;
        const long S = par_.numStripes;
        const long dim = dimensionOrder[0];
        delete root_;
        root_ = new Node(par_.leafCapacity);
        root_->isLeaf = false;
        root_->dimension = dim;
        root_->capacity = S;
        for (long i = 0; i < S; ++i) {
            root_->children.push_back(new Node(par_.leafCapacity));
        }
        Data current;
        bool have = readStored(in, current);
        long nextStripe = 0;
        auto load = [&]() {
            // Stops at the first record of a later stripe and keeps it in current for the next
            // call. The records must come in ascending order of this component; one out of order
            // would land in a subtree that may already be joined.
            while (have && stripeOf(current[dim], par_.buildEpsilon, S) <= nextStripe) {
                long s = stripeOf(current[dim], par_.buildEpsilon, S);
                // Insertion starts at level 1, since the root has already used level 0 for the
                // stripe on dimensionOrder[0].
                root_->children[static_cast<std::size_t>(s)]->InsertData(current, 1, par_);
                have = readStored(in, current);
            }
            ++nextStripe;
        };
        load();
        std::vector<long> path(static_cast<std::size_t>(par_.windowSize + 1), 0);
        for (long i = 0; i < S; ++i) {
            if (i < S - 1) {
                load();
            }
            path[0] = i;
            selfJoin(*bag, *root_->children[static_cast<std::size_t>(i)], path, 1);
            delete root_->children[static_cast<std::size_t>(i)];
            // An empty node takes the freed one's place, because deleting the root deletes its
            // children too and would otherwise free this one twice.
            root_->children[static_cast<std::size_t>(i)] = new Node(0);
        }
        std::fclose(in);
        delete root_;
        root_ = nullptr;
    }
    bag->finishSaveToDisk();
    stat_.joinResultCount += bag->total();
    extEpilogue();
    return bag;
}

// The same walk without a tree: two slots hold stripes as sorted lists and take turns, stripe s in
// slot s % 2. Loading stripe s therefore discards stripe s - 2, whose joins must be finished by
// then.
std::unique_ptr<WinMatchBag> Index::ExtSelfEpsilonJoinNaive() {
    FILE* in = nullptr;
    std::unique_ptr<WinMatchBag> bag = extPrologue(in, "Index::ExtSelfEpsilonJoinNaive");
    if (in != nullptr) {
        if (par_.indexFile.empty()) {
            ZYRUFile::onTriggerRemove(indexFileName_.c_str(), 1);
        }
        const long S = par_.numStripes;
        const long dim = dimensionOrder[0];
        const long growStep = 10000;
        Node slots[2] = {Node(growStep), Node(growStep)};
        Data current;
        bool have = readStored(in, current);
        long nextStripe = 0;
        auto load = [&]() {
            Node& slot = slots[nextStripe % 2];
            // The slot owns its records through plain pointers, so they are deleted before the
            // vector is cleared.
            for (Data* d : slot.records) {
                delete d;
            }
            slot.records.clear();
            slot.dimension = -1;
            while (have && stripeOf(current[dim], par_.buildEpsilon, S) <= nextStripe) {
                if (slot.records.size() == slot.records.capacity()) {
                    slot.records.reserve(slot.records.size() + static_cast<std::size_t>(growStep));
                }
                slot.records.push_back(new Data(current));
                have = readStored(in, current);
            }
            sortLeaf(slot);
            ++nextStripe;
        };
        load();
        // With 3 stripes: 0 is loaded above; then 1 is loaded, 0 joined with itself and with 1;
        // then 2 replaces 0, and 1 is joined with itself and with 2.
        for (long i = 0; i + 1 < S; ++i) {
            load();
            bandSelfJoin(*bag, slots[i % 2]);
            bandJoin(*bag, slots[(i + 1) % 2], slots[i % 2]);
        }
        // The last stripe has no successor and still needs its own join. With a single stripe the
        // loop does not run, and this is the whole work.
        bandSelfJoin(*bag, slots[(S - 1) % 2]);
        std::fclose(in);
    }
    bag->finishSaveToDisk();
    stat_.joinResultCount += bag->total();
    extEpilogue();
    return bag;
}

} // namespace zyr::simseq
