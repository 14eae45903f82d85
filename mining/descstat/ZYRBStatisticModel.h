// ZYRBStatisticModel: the model of the descriptive statistics ("desc-quant-
// sample"): field statistics of chosen fields, bivariate statistics split by
// one field (one partition per split value or bucket, and the invalid
// values), quantiles with the highest and lowest values, a data sample and
// output records. All state and operations are class-level: one run per
// process. The clustering programs call doPass for their statistics
// pre-pass.
//
// The MPI build merges statistics and partitions over the tasks: every task
// reads its own partition of the data, task 0 (the master) merges and alone
// writes the result. The partition message that carries a slave's
// partitions to the master is built and read by computeMsgLen,
// packPartitionMsg and mergePartitions; they are in both builds so that they
// can be tested without MPI.
#ifndef ZYR_MINING_DESCSTAT_ZYRBSTATISTICMODEL_H
#define ZYR_MINING_DESCSTAT_ZYRBSTATISTICMODEL_H

#include "kernel/base/ZYRArray.h"

#include <vector>

class ZYRDataInput;
class ZYRDataSourceInput;
class ZYRInStatisticsFilter;
class ZYRInSampleFilter;
class ZYRInSortFilter;
class ZYROutputCursor;
class ZYRDDescrStatsQuantResult;
class ZYRDDataSample;
class ZYRDPartition;
class ZYRField;
class ZYRNumericField;

class ZYRBStatisticModel {
public:
    ZYRBStatisticModel() = delete;

    static ZYRDataSourceInput* pivDataSourceInput;
    static ZYRDataInput* pivDataInput;
    static ZYRInStatisticsFilter* pivStatFilter;
    static ZYRInSampleFilter* pivSampleFilter;
    static ZYRInSortFilter* pivSortFilter;
    static ZYROutputCursor* pivOutputCursor;
    static const char* pivMiningSettings;
    static const char* pivSettingsName;
    static const char* pivResultFileName;
    static ZYRDDescrStatsQuantResult* pivResult;
    static ZYRDDataSample* pivSampleResult;
    static ZYRArray<char*>* pivOutputFldNames;
    static ZYRArray<char*>* pivStatFldNames;
    static ZYRArray<char*>* pivSampleFldNames;
    static ZYRArray<char*>* pivQuantFldNames;
    static const char* pivSplitFldName;
    static ZYRArray<ZYRField*>* pivOutputFields;
    static ZYRArray<ZYRField*>* pivSampleFields;
    static ZYRArray<ZYRField*>* pivDiscFields;
    static ZYRArray<ZYRNumericField*>* pivContFields;
    static ZYRArray<ZYRNumericField*>* pivQuantFields;
    static ZYRField* pivSplitField;
    static ZYRArray<long>* pivContInd;
    static ZYRArray<long>* pivDiscInd;
    static ZYRArray<ZYRDPartition*>* pivSegments;
    static ZYRArray<double>* pivQuantLimits;
    static std::vector<std::vector<double>> pivHighValues;
    static std::vector<std::vector<double>> pivLowValues;
    static std::vector<int> pivValidValues;
    static const char* pivOptions;

    static long ivSampleSize;
    static long ivSampleType;
    static long ivComplement;
    static long ivNumExtrValues;
    static long ivSeed;
    static int ivLastStatPass;
    static long ivRecNumber;
    static int ivStat;
    static int ivSampl;
    static int ivQuant;
    static int ivOutput;
    static int ivIsMaster;
    static int ivTaskId;
    static int ivMasterTaskId;
    static int ivNumSlaves;
    static long ivTotalNumRecords;
    static long ivTotalRecordsAllNodes;
    static double ivProgress;
    static int ivFirstCall;

    // Configures the model from the parameter classes once the parameter
    // file has been read.
    static short initialize();
    // One statistics pass; in the MPI build with the merge of the field
    // statistics of all tasks. The input is rewound afterwards.
    static short doPass(long pass);
    static short doPassWithoutStats();
    // The pass that builds partitions, extreme values, sample and output.
    static short doPrepass();
    static short checkState();
    // 2244 for the first statistics field whose bucket width gives more
    // buckets than a field may name (nothing was collected for them).
    static short checkBucketCounts();
    // 7616 for the first statistics field (of the whole data or a partition)
    // whose sum of squares or variance is too small for a double although
    // its values are not 0 or not all equal: the result cannot hold it.
    static short checkFigures();
    static void handleProgressIndication();
    static short retrieveFields();
    static short writeOutputFields();
    static short initializeResult();
    static short printResult();
    // The extreme-value step for the current record.
    static void keepExtremeValues();
    // Inserts one valid value of quantile field i into its lists.
    static void insertExtremeValue(long i, double value);

    // The partition message (see the source for its layout).
    static long computeMsgLen();
    static short packPartitionMsg(char* buffer, long capacity);
    static short mergePartitions(const char* message, long length);
    static void changePartitionNames();
    // The invalid-values partition of this task, or null.
    static ZYRDPartition* invalidValuesPartition();

    // Frees what the model holds, for a further run in one process (tests).
    static void reset();
};

// Removes every name that equals an earlier one, keeping the order.
void eliminateDuplicateFields(ZYRArray<char*>* names);

#endif
