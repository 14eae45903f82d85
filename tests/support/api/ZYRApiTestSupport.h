// Test helpers around the stand-ins of the API test-support library: fake
// mining bases (a keyed map of objects per base) and a count of the
// function-declaration drops.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRAPITESTSUPPORT_H
#define ZYR_TESTS_SUPPORT_API_ZYRAPITESTSUPPORT_H

class ZYRMiningBase;
class ZYRMiningClass;

// A new, empty stand-in mining base; the address is only used as a key.
ZYRMiningBase* zyrTestNewMiningBase();
// Forgets the base and everything registered in it.
void zyrTestDeleteMiningBase(ZYRMiningBase* base);
// Number of objects registered in the base.
long zyrTestNumberOfElements(ZYRMiningBase* base);
// 1 when the base was marked changed; the mark is cleared.
int zyrTestTakeChangeBit(ZYRMiningBase* base);
// Makes the next createElement on the base fail with message 1000.
void zyrTestFailNextCreate(ZYRMiningBase* base);
// Number of ZYRUndeclareFunctions calls so far.
long zyrTestUndeclareCount();

#endif
