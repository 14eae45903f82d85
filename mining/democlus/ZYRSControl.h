// The run control of the serial clustering program: training builds the
// segments and the result, application assigns new records to the segments
// of an earlier result.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSCONTROL_H
#define ZYR_MINING_DEMOCLUS_ZYRSCONTROL_H

class ZYRSControl {
public:
    ZYRSControl() = delete;

    static short buildSegmentation();
    static short useSegmentation();
    // The program: parameter file, then training or application; the run's
    // status.
    static short run(int argc, char** argv);
};

#endif
