// ZYR_JobState: the state of a job as the object model sees it. The daemon
// and the local job table number their states differently; the remote-job
// class maps them onto these.
#ifndef ZYR_API_CORE_ZYRJOBSTATE_H
#define ZYR_API_CORE_ZYRJOBSTATE_H

enum ZYR_JobState : int {
    ZYR_JobUndefined = 0,
    ZYR_JobNotStarted = 1,
    ZYR_JobRunning = 2,
    ZYR_JobExited = 3,
    ZYR_JobStopped = 4,
    ZYR_JobAborted = 5
};

#endif
