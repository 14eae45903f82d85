// The driver of the association program (serial build).
#include "mining/assoc/program/AssocDriver.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "mining/assoc/constraints/Condition.h"
#include "mining/assoc/constraints/ItemConstraints.h"
#include "mining/assoc/constraints/ItemSelect.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/NumName.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/parallel/AssocParallel.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/SupportDecision.h"
#include "mining/assoc/program/AssocArgs.h"
#include "mining/assoc/program/AssocParameterFile.h"
#include "mining/assoc/rules/Listings.h"
#include "mining/assoc/rules/RuleGenerator.h"
#include "mining/parallel/PortSetTimer.h"
#include "mining/parallel/ZYRKTimer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// What the transactions of kernel input may take in memory between passes:
// the budget of -mem, or without it a quarter of the memory the system has
// free. Not charged to the mining's own figures, which would move the
// points where candidate generation stops.
int64_t transactionMemory(const PatternPar& pp) {
    if (pp.memGiven) {
        return pp.memSize;
    }
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a figure it cannot give; the default budget then serves.
    if (pages <= 0 || pageSize <= 0) {
        return pp.memSize;
    }
    // Never less than the default budget. With 1000000 free pages of 4096 bytes, a quarter is
    // 1024000000 bytes.
    return std::max<int64_t>(pp.memSize, static_cast<int64_t>(pages) * pageSize / 4);
}

void status(long message, float progress) {
    // The message is stored before the update, so that the progress is reported under the new
    // step.
    AprioriStat::pinfoMessageId = message;
    AprioriStat::updateProgressIndicator(progress);
}

// Closes the result file of a completed run and puts it in place of the
// earlier one, once every task ended well.
int finishRun(const ControlPar& cp, std::ofstream& resultFile, ZYRUReplaceFile& replace) {
    short rc = 0;
    // A task may have -out set without having opened a file, so the stream itself is asked.
    const bool writes = resultFile.is_open();
    int error = 0;
    if (writes) {
        // Cleared so that a value left by an earlier call is not reported as the reason of a
        // failed flush.
        errno = 0;
        resultFile.flush();
        bool written = static_cast<bool>(resultFile);
        error = written ? 0 : errno;
        resultFile.close();
        // close can fail too, but it is looked at only after a good flush, so the first error is
        // the one reported.
        if (written && resultFile.fail()) {
            written = false;
            error = errno;
        }
        // The global pointer still referred to the file just closed; later output must not go
        // there.
        output_stream = &std::cout;
        rc = written ? 0 : -2;
    }
    // Tests the option and not writes, so that tasks without a file take part in the agreement
    // too, with their rc of 0.
    if (cp.outFile) {
        rc = assocAgreeResult(rc);
    }
    if (writes) {
        if (rc != 0) {
            // The unfinished new file is dropped before the failure is reported, and the earlier
            // result stays in place.
            replace.discard();
            resultWriteFailure(error);
        }
        // Comes after close and after the agreement: only a complete file may replace the earlier
        // one.
        if (replace.commitClosed(true) != 0) {
            resultWriteFailure(errno);
        }
    }
    std::cout.flush();
    assocParallelFinish(cp);
    return 0;
}

} // namespace

// Writes the input as up to three files with a common base name. The Db receives the data file's
// name when it is built; the taxonomy and the names are then written from that Db, so it has to
// exist first. The caller has checked convertBase and the cursor.
void convert(ControlPar& cp, AssocDataCursor* cursor) {
    std::string base = *cp.convertBase;
    std::string dataName = base + ".data";
    std::string taxName = base + ".tax";
    std::string namesName = base + ".names";
    auto db = std::make_unique<Db>(cursor, cp.dateFormat, cstr(cp.spaceDir), 0, dataName.c_str(),
                                   cp.taxonomy != 0);
    if (cp.taxonomy && db->taxonomy() != nullptr && db->taxonomy()->convert(taxName.c_str()) < 0) {
        assocFatal(-2, 8053, taxName.c_str());
    }
    NumName names(cp.names != 0, *db->item_ht, cp.itemIds != 0);
    if (names.convert(namesName.c_str()) < 0) {
        assocFatal(-2, 8053, namesName.c_str());
    }
}

// Runs the program in a fixed order: options, output, database, statistics, names and constraints,
// support decision, mining, listings. pp and cp carry the settings through all steps, and some
// steps fill in pp further, so later ones rely on earlier ones. Two paths end early: -convert
// writes files before any result file is opened, and -exact lists its itemsets and skips rules and
// timings. Mining runs that succeed leave through finishRun, which alone puts the new result in
// place.
int zyrassocMain(int argc, const char* const* argv) {
    PatternPar pp;
    ControlPar cp;
    ZYRKTimer total("Total execution time", 0);
    ZYRKTimer ruleTimer("Rule generation", 0);
    std::ofstream resultFile;
    // The result is written beside the earlier one and takes its place only
    // when the run ends well: a failed or killed run keeps the earlier file.
    ZYRUReplaceFile replace;

    ZYRMsg::setNewHandler();
    total.sync();
    String::startDelimiter = String::setStartDelimiter();
    String::endDelimiter = String::setEndDelimiter();
    output_stream = &std::cout;
    // The classic locale keeps numbers free of digit grouping and with a decimal point, whatever
    // the environment says; the result file gets the same below.
    std::cout.imbue(std::locale::classic());
    assocParallelStart(argc, argv);

    std::string options;
    get_args(pp, cp, argc, argv, options);
    assocParallelInit(pp, cp);

    AprioriStat::pKernelPhase = 8100;
    status(0, 0.1f);

    if (cp.convertBase) {
        AssocDataCursor* cursor = assocDataCursor();
        if (!cp.parFile || cursor == nullptr) {
            std::cerr << "The conversion (-convert) reads the data source of a parameter file "
                         "(-par)."
                      << std::endl;
            assocFatal(-1, 8032);
        }
        convert(cp, cursor);
        assocParallelFinish(cp);
        return 0;
    }

    // -sup and -supcnt each set the other figure to -2, so neither of them leaves both at zero.
    if (pp.minSupCount == 0 && pp.minSup == 0.0) {
        assocFatal(-2, 8036);
    }
    assocParallelApart();

    if (cp.outFile && assocOpensResultFile()) {
        output_name = *cp.outFile;
        if (replace.begin(cp.outFile->c_str(), resultFile, ZYRUReplaceFile::NewFileMode) != 0) {
            // The new file is made in the result's directory: a refusal
            // there is the directory's.
            const int error = errno != 0 ? errno : EIO;
            const std::string dir =
                ZYRUReplaceFile::directoryOf(ZYRUReplaceFile::finalTarget(*cp.outFile));
            if (replace.refusal() != 0) {
                // The path itself cannot be written (a socket, a directory).
                ZYRMsg::exception(-2, 0, replace.refusal(), cp.outFile->c_str());
            } else {
                assocError(8050, cp.outFile->c_str(), dir.c_str(), std::strerror(error));
            }
            assocFatal(-2, 8040, cp.outFile->c_str());
        }
        resultFile.imbue(std::locale::classic());
        output_stream = &resultFile;
    }

    assocTaskResultStream();
    // Placed after the choice of the output stream, so the header opens the result file. Binary
    // input has no options text to trace, hence the null.
    print_command_line(argc, argv, cp.binary ? nullptr : options.c_str());
    status(8103, 0.1f);

    // "-sup -1" asks for sampling. The size of the data is not known yet, so 100 is a first
    // setting, which may be replaced once the statistics are there.
    int32_t sampleFreq = pp.minSup == -0.01 ? 100 : 0;
    assocTaskIdsOpen(pp);
    std::unique_ptr<Db> db;
    // A parameter file takes precedence when -data is given as well.
    if (cp.parFile) {
        db = std::make_unique<Db>(assocDataCursor(), cp.dateFormat, cstr(cp.spaceDir), sampleFreq,
                                  nullptr, cp.taxonomy != 0, transactionMemory(pp));
    } else {
        db = std::make_unique<Db>(cstr(assocTaskDataFile(cp.dataFile)), cstr(cp.taxFile),
                                  cstr(cp.spaceDir), sampleFreq);
    }
    // Set before DbStat is built from the database.
    db->set_order_check(pp.custSupport != 0);
    status(8104, 0.3f);

    if (cp.taxonomy && db->taxonomy() != nullptr) {
        db->taxonomy()->display_stat();
    }
    if (cp.timerMinutes != 0) {
        // Minutes to seconds, widened to long before the multiplication.
        PortSetTimer(static_cast<long>(cp.timerMinutes) * 60);
    }

    auto passStat = std::make_unique<AprioriStat>(cp.taxonomy || pp.filter != 0.0 ? 1 : 0);
    passStat->neg = pp.neg;
    auto stat = std::make_unique<DbStat>(*db, pp.custSupport != 0, pp.hashSize);
    assocParallelStats(*db, stat, pp);

    Count base = baseCount(pp, *stat);
    // The interval becomes base / 20000: 500000 gives 25, and 10000 gives 0, which is raised to 1.
    // From 2000000 on the quotient would be 100 or more, so the first setting stays.
    if (pp.minSup == -0.01 && base < 2000000) {
        int32_t freq = static_cast<int32_t>(static_cast<double>(base) / 20000.0);
        db->set_sample_freq(freq < 1 ? 1 : freq, cstr(cp.spaceDir));
        // The old statistics were taken with the old sampling, so they are built again and base is
        // taken from the new ones.
        stat = std::make_unique<DbStat>(*db, pp.custSupport != 0, pp.hashSize);
        base = baseCount(pp, *stat);
    }
    status(8105, 0.8f);

    if (base == 0) {
        // A count of the whole run stops every task here: each says why
        // before the job is torn down.
        assocError(8049);
        if (assocCountsShared()) {
            ZYRDMPI::agreeStatus(-1);
        }
        ZYRKabort(-1);
    }

    std::unique_ptr<NumName> names;
    // Names come from the database's item table if it has one, otherwise from the names file. With
    // neither, names stays null and is passed on as null.
    if (db->item_ht) {
        names = std::make_unique<NumName>(cp.names != 0, *db->item_ht, cp.itemIds != 0);
    } else if (cp.namesFile) {
        names =
            std::make_unique<NumName>(cp.namesFile->c_str(), stat->nitem_slots, cp.itemIds != 0);
    }

    // Item constraints: the file of -items wins over those of the
    // parameter file.
    std::unique_ptr<Condition> condition;
    if (cp.itemsFile) {
        condition = get_constraints(cp.itemsFile->c_str(), names ? nullptr : db->item_ht.get(),
                                    names.get());
    } else if (cp.constraints) {
        condition = assocParameterConstraints(cp, names ? nullptr : db->item_ht.get(), names.get());
    }
    if (condition) {
        ItemSelect selection(*condition, stat->nitem_slots, db->taxonomy());
        bool single = condition->noConjunct() != 0;
        // Mode 1 is a condition for which noConjunct is not 0 and that is not negated, 2 the same
        // but negated, 3 the rest.
        pp.constraintMode = single && !condition->negate ? 1 : (single ? 2 : 3);
        // A borrowed pointer: condition belongs to this function and so outlives the mining passes
        // that receive pp.
        pp.condition = condition.get();
        // The map is moved out because selection ends with this block while the passes still need
        // it.
        pp.itemSelection = std::shared_ptr<BitMap>(std::move(selection.selMap));
    }

    status(AprioriStat::pinfoMessageId, 1.0f);
    passStat->neg = pp.neg;

    // Must precede calc_nlarge and the support line below, which take the count and the fraction
    // from pp.
    decideSupport(pp, cp, *stat, *db);

    AprioriStat::pKernelPhase = 8101;
    status(8104, 0.0f);
    stat->calc_nlarge(pp.minSupCount);
    String::dbsize = base;

    std::ostream& out = *output_stream;
    stat->display();
    out << "Support:  Minimum = " << pp.minSupCount << " = " << 100.0 * pp.minSup
        << "%,  Maximum = " << base << " = 100%\n";
    // A minimum given as "-conf 0" is stored as 0.25 and so does print this line.
    if (pp.minConf != 0.0) {
        out << "Confidence:  Minimum = " << 100.0 * pp.minConf << "%,  Maximum = 100%\n";
    }
    out << "\n";
    checkOutputStream();

    status(8106, 0.0f);
    std::unique_ptr<HashTree> large;
    std::unique_ptr<HashTree> seqs;
    std::unique_ptr<StringArr> rules;
    long count = 0;
    // The order decides between options: -seq wins over -exact, and -exact over rules. With "-conf
    // -200" and neither of the others, no branch runs and the three results stay null.
    if (cp.seq) {
        HashTree* sets = nullptr;
        seqs.reset(AprioriSeq::compute_seq(*db, pp, cp, stat.get(), passStat.get(), names.get(),
                                           &sets, count));
        // compute_seq hands the itemsets back through a plain pointer; large takes them over here
        // and frees them at the end.
        large.reset(sets);
    } else if (pp.exact) {
        large.reset(
            Apriori::compute_lits(*db, pp, cp, stat.get(), passStat.get(), names.get(), count));
        status(8108, 0.0f);
        // The listing does not depend on -lit here: the itemsets are the whole result of an -exact
        // run.
        show_lits(large.get(), names.get(), cp);
        status(8108, 1.0f);
        return finishRun(cp, resultFile, replace);
    } else if (cp.rules) {
        HashTree* tree = nullptr;
        rules.reset(Apriori::compute_rules(*db, pp, cp, stat.get(), passStat.get(), names.get(),
                                           &tree, count));
        large.reset(tree);
    }

    status(8108, 0.0f);
    if (!cp.newResultFormat) {
        if (pp.itemSelection) {
            assocTracef("Constraints cover %ld items",
                        static_cast<long>(pp.itemSelection->members()));
        }
        // Without a tree the count is reported as 0, so the line is traced in each case.
        assocTracef("Number of Large Itemsets = %ld", large ? large->size() : 0L);
        if (rules) {
            // last also counts the holes, so they are taken off: 10 with 3 holes gives 7 rules.
            assocTracef("Number of Rules = %ld", static_cast<long>(rules->last - rules->holes));
        }
        if (seqs) {
            assocTracef("Number of Sequential patterns = %ld", seqs->size());
        }
        if (large && cp.showLits && !cp.statOnly) {
            show_lits(large.get(), names.get(), cp);
        }
        // -stat drops the three listings, while the counts above are still traced.
        if (rules && !cp.statOnly) {
            RuleGenerator::show_rules(rules.get(), names.get(), cp);
        }
        if (seqs && !cp.statOnly) {
            show_seq(seqs.get(), names.get(), cp);
        }
    }
    status(8108, 1.0f);

    // Written before finishRun because that closes the stream; the time for closing and replacing
    // the file is therefore not in the total.
    if (cp.time) {
        assocParallelTimes(out);
        out << "\n--------------- Timings ---------------\n\n";
        out << ruleTimer << "\n";
        out << total << "\n";
        checkOutputStream();
    }

    return finishRun(cp, resultFile, replace);
}
