// The run control of the clustering program: training builds the
// segments and the result, application assigns new records to the segments
// of an earlier result.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSCONTROL_H
#define ZYR_MINING_DEMOCLUS_ZYRSCONTROL_H

class ZYRSSegmentationModel;

class ZYRSControl {
public:
    ZYRSControl() = delete;

    static short buildSegmentation();
    static short useSegmentation();
    // The program: parameter file, then training or application; the run's
    // status.
    static short run(int argc, char** argv);
#ifdef ZYR_MPI
    // Ends the job: a status that is not negative finalises and exits 0,
    // a negative one aborts every task with the status as the code.
    [[noreturn]] static void terminateSegmentation(short status);
    // The start-up exchange of a training run on several tasks: the record
    // counts, the global numbering and the initial model.
    static short buildInitModelForMaster(ZYRSSegmentationModel* model);
    static short buildInitModelForSlave(ZYRSSegmentationModel* model);
#endif
};

#endif
