// PortSetTimer: the running-time limit of a mining run. Arms a one-shot
// real-time interval timer; when it expires, the registered temporary files
// are removed, "Time limit reached" is written to the error stream and the
// process ends by SIGALRM, as the parent expects.
#ifndef ZYR_MINING_PARALLEL_PORTSETTIMER_H
#define ZYR_MINING_PARALLEL_PORTSETTIMER_H

// Arms the limit after the given number of seconds (the previous setting is
// discarded). When the timer cannot be set, "SetTimer error" goes to the error
// stream, message 8092 is reported and the run goes on without a limit.
void PortSetTimer(long seconds);

#endif
