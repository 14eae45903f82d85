// Test helpers around the stand-ins of the API test-support library: a
// count of the function-declaration drops.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRAPITESTSUPPORT_H
#define ZYR_TESTS_SUPPORT_API_ZYRAPITESTSUPPORT_H

// Number of ZYRUndeclareFunctions calls so far.
long zyrTestUndeclareCount();

#endif
