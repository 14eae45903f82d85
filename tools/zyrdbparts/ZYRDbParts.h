// The database-partition count: how many database partitions (nodes) hold
// a relational table, so that a run over it gets one task per partition.
// The caller writes a parameter file of six lines (last-message file,
// database, schema, table, and two empty lines), runs the tool with the
// file's path and, after exit status 0, reads one number from the same
// file.
#ifndef ZYR_TOOLS_ZYRDBPARTS_ZYRDBPARTS_H
#define ZYR_TOOLS_ZYRDBPARTS_ZYRDBPARTS_H

#include <string>

// What the tool does for a product release.
enum ZYRDbPartsChoice {
    ZYRDBPARTS_ONE = 0, // no partitions: the answer is 1
    ZYRDBPARTS_FERRON5,
    ZYRDBPARTS_PX11,
    ZYRDBPARTS_PX12
};

// The choice for a product name (compared exactly) and its version text
// ("mm.nn.xxxx"): "Vantra/Unix" counts nodes only in major release 5, the
// parallel edition in every release; any other product has no partitions.
ZYRDbPartsChoice zyrDbPartsChoose(const std::string& product, const std::string& version);

// The message that reports a failed call, by the outcome of the request
// for its diagnostic: number 0 when there is none to record.
struct ZYRDbPartsReport {
    long number = 0;
    short severity = 0;
};
ZYRDbPartsReport zyrDbPartsErrorReport(short diagnosticRc, const std::string& sqlState);

// The whole tool: zyrdbparts <parameter file>; its exit status.
int zyrDbPartsMain(int argc, char** argv);

#endif
