// SimSeqDriver: main's run order. The result file is written into a new
// file beside it, which replaces the result only when everything was
// written; the data sample is then appended to it.
#include "mining/simseq/SimSeqDriver.h"

#include "mining/simseq/Db.h"
#include "mining/simseq/Index.h"
#include "mining/simseq/SimSeqParams.h"
#include "mining/simseq/SimSeqRun.h"
#include "mining/simseq/SubSeqMatchSet.h"
#include "mining/simseq/WinMatchBag.h"
#include "mining/simseq/ZYRDSimSeqResult.h"

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRTimeSeriesParameters.h"
#include "kernel/results/ZYRDDataSample.h"
#include "mining/parallel/PortNewHandler.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace zyr::simseq {

namespace {

// Carries the program from its options to a finished result file. Options and the parameter file
// settle the settings, an index is built from the input or from synthetic vectors, a join over it
// fills a bag of window matches, and these are stitched per pair of sequences and written out. The
// text goes through a stream into a temporary file; the data sample is added by name once that
// stream is closed, and only then is the file committed. Later steps use what earlier ones left in
// the settings, the index and the bag, so their order matters.
void status(long phase, double progress) {
    ZYRMiningParameters::writeStatus(phase, 1, progress, 8270, 0.0, 8280, "Optional string 1",
                                     "Optional string 2", "", "", "", "", "", "", "");
}

const char* text(const char* s) {
    return s != nullptr ? s : "";
}

void printCommandLine(std::ostream& out, int argc, char** argv, bool toFile) {
    out << (toFile ? "Command Line: " : "Command Line: ZYRSIMSEQ ");
    // The file gets argv from word 0, program name included; the trace prints a fixed name and so
    // starts at word 1.
    echoArguments(out, argc, argv, toFile ? 0 : 1);
    out << "\n";
    out << "Program Version: " << kVersion << "\n";
    out << "Output File Version: " << kVersion << "\n";
    out << "\n";
}

// The system's reason of a failed write of the result, when it gave one.
void reason(const char* result, int error) {
    if (error != 0) {
        ZYRMsg::exception(-2, 0, 2245, result, std::strerror(error));
    }
}

// The result file being written: a new file beside the result.
class ResultWriter {
public:
    explicit ResultWriter(const std::string& name) : name_(name) {}

    bool open() {
        if (replace_.begin(name_.c_str()) != 0) {
            return false;
        }
        out_.open(replace_.temporaryName(),
                  std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
        // Fixes the decimal point and digit grouping of the numbers written, whatever global
        // locale the process has.
        out_.imbue(std::locale::classic());
        return static_cast<bool>(out_);
    }
    std::fstream& stream() { return out_; }
    // After every block: a stream in error ends the run.
    void check() {
        if (!out_.good()) {
            fail();
        }
    }
    [[noreturn]] void fail() {
        reason(name_.c_str(), errno);
        // std::exit does not unwind the stack, so the writer in simseqMain would not be destroyed;
        // the temporary has to be given up by hand first.
        replace_.discard();
        ZYRMsg::exception(-2, 2, 8200, name_.c_str(), "4");
        std::exit(-2);
    }
    // Ends the stream's writes; the data sample goes into the returned
    // temporary by name before commit puts it in place.
    const char* close() {
        // A full disk may show only when buffered text is pushed out, so the flush is checked
        // before the close, and the close is checked in turn.
        out_.flush();
        check();
        out_.close();
        if (out_.fail()) {
            fail();
        }
        return replace_.temporaryName();
    }
    void commit() {
        errno = 0;
        if (replace_.commitClosed(true) != 0) {
            reason(name_.c_str(), errno);
            ZYRMsg::exception(-2, 2, 8200, name_.c_str(), "4");
            std::exit(-2);
        }
    }

private:
    std::string name_;
    ZYRUReplaceFile replace_;
    std::fstream out_;
};

std::string nameOf(const std::vector<std::string>& names, const PatternPar& par, const Db& db,
                   long id) {
    // With names switched on, the text is the field's description for this id. Otherwise it comes
    // from the prepared list, where an id out of range gives an empty name: with 10 names, id 9 is
    // found and id 10 comes back empty.
    if (par.useNames) {
        return cleanName(db.seqIdField != nullptr ? db.seqIdField->getDescriptionOfIndex(id)
                                                  : nullptr);
    }
    return id >= 0 && static_cast<std::size_t>(id) < names.size()
               ? cleanName(names[static_cast<std::size_t>(id)].c_str())
               : std::string();
}

void writeDataSample(const PatternPar& par, Db& db, bool opened, const char* path) {
    short rc = 0;
    ZYRDDataSample sample(rc, nullptr, path);
    ZYRArray<ZYRField*> fields(nullptr, 3);
    fields.addAsLast(db.seqIdField);
    fields.addAsLast(db.timeField);
    fields.addAsLast(db.valueField);
    if (rc == 0) {
        rc = sample.initialize(&fields);
    }
    if (rc == 0 && db.cursor != nullptr) {
        // If building the index already read the input, the cursor is rewound for a second
        // reading; otherwise this is its first use and it is opened.
        short orc = opened ? db.cursor->rewind() : db.cursor->open();
        if (orc >= 0) {
            while (db.cursor->getNextRecord()) {
                sample.putRecord();
            }
        }
        rc = sample.close();
        db.cursor->close();
    }
    if (rc < 0) {
        ZYRMsg::exception(-2, 2, 8200, par.resultFile.c_str(), "4");
        std::exit(-2);
    }
}

} // namespace

int simseqMain(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    PatternPar pattern;
    ControlPar control;
    AlgStat stats;
    port_set_new_handler();
    std::ostream& trace = std::cout;

    // Pass 0 stores just the parameter file name and the database words, since that file must be
    // known before its values can be read. The -version and -help options also act now, before the
    // file is needed.
    get_args(pattern, control, argc, argv, 0);
    // No later step needs the database password: it leaves memory and the
    // process list here.
    control.dbPassword.clear();
    control.dbUser.clear();
    // Runs after pass 0 has copied the real words and before argv is echoed. The words keep their
    // number and length, so pass 1 still finds the same options.
    maskPasswordWords(argc, argv);

    std::string parFile = control.parameterFile;
    std::string empty;
    char* readerArgs[4] = {argv[0], parFile.data(), empty.data(), empty.data()};
    if (ZYRTimeSeriesParameters::readParameterFile(4, readerArgs, "time-series") != 0) {
        std::exit(-1);
    }
    // The file's values are copied before pass 1 so that the command line wins: a window size of
    // 10 in the file and -w 12 give 12.
    pattern.epsilon = ZYRTimeSeriesParameters::cvEpsilon;
    pattern.windowSize = static_cast<long>(ZYRTimeSeriesParameters::cvWindowSize);
    pattern.gap = ZYRTimeSeriesParameters::cvGap;
    pattern.matchFraction = ZYRTimeSeriesParameters::cvMatchingFraction;
    pattern.resultFile = text(ZYRTimeSeriesParameters::pcvResultFile);
    status(8290, 0.01);

    get_args(pattern, control, argc, argv, 1);
    // Tests the final value, whichever source it came from. The flag says that pass 1 already sent
    // 8202 for -w, so the message is not sent twice.
    if (pattern.windowSize < 3) {
        // Windows of fewer than three values have no leaf sort dimension.
        if (!pattern.windowSizeReported) {
            ZYRMsg::exception(-2, 2, 8202);
        }
        std::exit(-1);
    }
    // The quotient is the number of records a leaf holds: a page of 4096 and a window of 8 give
    // 4084 / 92 = 44, while a page of 100 gives 88 / 92 = 0 and ends the run. The window size is
    // at least 3 here, so the divisor is positive.
    if ((pattern.pageSize - 12) / (8 * pattern.windowSize + 28) < 1) {
        // A leaf that holds no record would split for ever.
        if (!pattern.pageSizeReported) {
            ZYRMsg::exception(-2, 2, 8201);
        }
        std::exit(-1);
    }

    printCommandLine(trace, argc, argv, false);
    trace << "Sequence id field:     " << text(ZYRTimeSeriesParameters::pcvSequenceIdField) << "\n"
          << "Time field:            " << text(ZYRTimeSeriesParameters::pcvTimeField) << "\n"
          << "Value field:           " << text(ZYRTimeSeriesParameters::pcvValueField) << "\n"
          << "Time format:           " << text(ZYRTimeSeriesParameters::pcvTimeFormat) << "\n"
          << "Epsilon:               " << pattern.epsilon << "\n"
          << "Gap:                   " << pattern.gap << "\n"
          << "Window size:           " << pattern.windowSize << "\n"
          << "Matching fraction:     " << pattern.matchFraction << "\n"
          << "Result file:           " << pattern.resultFile << "\n";
    trace.flush();
    status(8291, 0.1);

    restart(stats.buildTimer);
    Db db;
    if (pattern.hasInputSequence) {
        auto* cat = dynamic_cast<ZYRCategoricalField*>(db.seqIdField);
        if (cat != nullptr) {
            // setValue selects the category by its text and getIndexValue then gives its number,
            // so the calls belong in this order. A field that is missing or not categorical leaves
            // inputSequenceIndex as it was.
            cat->setValue(pattern.inputSequenceId.c_str());
            pattern.inputSequenceIndex = cat->getIndexValue();
        }
    }
    std::unique_ptr<Index> index;
    std::unique_ptr<Index> second;
    // Tells writeDataSample later whether the input was already read through db.
    bool inputRead = false;
    if (pattern.indexMode == 0) {
        if (pattern.useSyntheticData) {
            index = std::make_unique<Index>(pattern, stats, static_cast<unsigned char>(1));
        } else {
            index = std::make_unique<Index>(pattern, stats, db);
            inputRead = true;
        }
        if (pattern.joinTwoSets) {
            second = std::make_unique<Index>(pattern, stats, static_cast<unsigned char>(0));
        }
    } else if (pattern.indexMode >= 1 && pattern.indexMode <= 4) {
        if (pattern.useSyntheticData) {
            index =
                std::make_unique<Index>(pattern, stats, 1000000L, static_cast<unsigned char>(1));
        } else {
            index = std::make_unique<Index>(pattern, stats, db, 1000000L);
            // Modes 1 and 2 build the external index from the input; 3 and 4 use an existing one,
            // so the input counts as unread.
            inputRead = pattern.indexMode <= 2;
        }
    }
    stats.buildTimer.stop();

    std::unique_ptr<WinMatchBag> bag;
    if (pattern.doJoin) {
        status(8292, 0.3);
        restart(stats.joinTimer);
        if (index != nullptr) {
            // In mode 0 a second set takes precedence over a single input sequence, and the self
            // join is what remains. Modes 1 and 3 share one external join, 2 and 4 the naive one.
            if (pattern.indexMode == 0) {
                if (second != nullptr) {
                    bag = index->EpsilonJoin(*second);
                } else if (pattern.hasInputSequence) {
                    bag = index->EpsilonJoinOneSequence();
                } else {
                    bag = index->SelfEpsilonJoin();
                }
            } else if (pattern.indexMode == 1 || pattern.indexMode == 3) {
                bag = index->ExtSelfEpsilonJoin();
            } else {
                bag = index->ExtSelfEpsilonJoinNaive();
            }
        }
    }
    stats.joinTimer.stop();

    ResultWriter result(pattern.resultFile);
    errno = 0;
    if (!result.open()) {
        reason(pattern.resultFile.c_str(), errno);
        std::cerr << "main: Error - Cannot open " << pattern.resultFile << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, 2, 8200, pattern.resultFile.c_str(), "4");
        std::exit(-2);
    }
    std::fstream& out = result.stream();
    ZYRDSimSeqResult header(10);
    if (header.saveResults(out) != 0) {
        result.fail();
    }
    if (!pattern.useSyntheticData) {
        out << "Parameters\n"
            << "sequence-id-field\n"
            << text(ZYRTimeSeriesParameters::pcvSequenceIdField) << "\n"
            << "time-field\n"
            << text(ZYRTimeSeriesParameters::pcvTimeField) << "\n"
            << "value-field\n"
            << text(ZYRTimeSeriesParameters::pcvValueField) << "\n"
            << "epsilon\t\t = " << pattern.epsilon << "\n"
            << "gap\t\t = " << pattern.gap << "\n"
            << "window size\t = " << pattern.windowSize << "\n"
            << "match fraction\t = " << pattern.matchFraction << "\n";
        result.check();
    }
    printCommandLine(out, argc, argv, true);
    out << "\n"
        << "Result\n";
    result.check();

    // bag is filled only where index exists, so a non-null bag also covers the uses of index in
    // this block.
    if (pattern.doJoin && pattern.doStitch && !pattern.useSyntheticData && bag != nullptr) {
        restart(stats.sortTimer);
        status(8293, 0.6);
        WinMatchBagSeqPairIter pairs(*bag);
        stats.sortTimer.stop();
        restart(stats.stitchTimer);
        std::vector<WinMatch> group;
        bool have = pairs.current(group);
        stats.stitchTimer.stop();
        // For an index that existed before the run, the names come out of that index. Otherwise
        // gen_map gets the larger of two counts: 10 sequences in db and 12 lengths in the index
        // ask for 12.
        std::vector<std::string> names =
            pattern.indexMode >= 3
                ? index->seqNames()
                : db.gen_map(std::max<long>(db.sequenceCount,
                                            static_cast<long>(index->seqLengths().size())));
        // Having no match ends the run before commit, so an earlier result file is not replaced.
        if (!have) {
            ZYRMsg::exception(-2, 2, 8240);
            std::exit(-2);
        }
        const std::string& open = startDelimiter();
        const std::string& close = endDelimiter();
        while (have) {
            stats.stitchTimer.run();
            SubSeqMatchSet s1 = FirstStitch(group, pattern);
            SubSeqMatchSet s2 = s1.SecondStitch(pattern.epsilon);
            stats.stitchTimer.stop();
            double f = s2.match_fraction(index->seqLengths());
            // A pair at exactly the wanted fraction is kept: with 0.5 asked for, 0.5 is written
            // and 0.49 is skipped. As a negated comparison, the test also keeps an f that is not a
            // number.
            if (!(pattern.matchFraction > f)) {
                out << open << nameOf(names, pattern, db, s2.seqId1) << close << open
                    << nameOf(names, pattern, db, s2.seqId2) << close << " " << f << " "
                    << s2.matches.size() << "\n";
                writePlain(out, s2);
                out << "\n";
                result.check();
                if (pattern.debug) {
                    long total = 0;
                    SubSeqMatch bound = s2.sumall(total);
                    trace << "Step 1 stitching for : " << s1.seqId1 << " -- " << s1.seqId2 << "\n"
                          << "Number of matching windows : " << group.size() << "\n"
                          << s1 << "\n"
                          << "Number of elements in stitch set : " << s1.matches.size() << "\n"
                          << "Step 2 stitching for : " << s1.seqId1 << " -- " << s1.seqId2 << "\n"
                          << "Best match : " << bound << "   Match len : " << total << "\n"
                          << s2 << "\n"
                          << "-----\n";
                }
            }
            stats.stitchTimer.run();
            have = pairs.next(group);
            stats.stitchTimer.stop();
        }
        status(8294, 0.9);
        if (pattern.selfPairs) {
            for (long id : index->idsMet()) {
                std::string n = nameOf(names, pattern, db, id);
                long len = index->seqLengths()[static_cast<std::size_t>(id)];
                out << open << n << close << open << n << close << " 1.0 1\n"
                    << "1 " << len << " 1 " << len << "\n";
            }
            result.check();
        }
    }
    index.reset();
    second.reset();
    bag.reset();
    stats.display(trace);

    // The stream must be closed before the sample is written to the same file by name, or text
    // still buffered could land on or after the sample.
    const char* written = result.close();
    std::setlocale(LC_NUMERIC, "");
    // Being set is what counts, whatever the value: the sample is then left out.
    if (std::getenv("ZYR_STS_RES_V1") == nullptr) {
        writeDataSample(pattern, db, inputRead, written);
    }
    // The new file takes the result's name only now, with the sample in it, and the final status
    // follows only on success.
    result.commit();
    status(8295, 1.0);
    return 0;
}

} // namespace zyr::simseq
