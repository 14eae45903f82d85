// The mining-base readers of the six statistics settings classes (35 to
// 40). They are registered when the library loads; tests that replace the
// readers register them again with this call.
#ifndef ZYR_API_STATISTICS_ZYRSTATISTICSLOADERS_H
#define ZYR_API_STATISTICS_ZYRSTATISTICSLOADERS_H

void zyrRegisterStatisticsLoaders();

#endif
