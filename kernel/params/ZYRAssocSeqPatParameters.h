// ZYRAssocSeqPatParameters: the function part of association rules and
// sequential patterns ("assoc-seqpat"). Besides holding its values for the
// association program, the reader turns the numeric settings, the result
// file and the header's directories into the program's options text, which
// replaces the common options text (the program splits it at blanks).
#ifndef ZYR_KERNEL_PARAMS_ZYRASSOCSEQPATPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRASSOCSEQPATPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"

#include <string>

class ZYRDNameMapping;
class ZYRDTaxonomyPath;
class ZYRDItemConstraints;

class ZYRAssocSeqPatParameters : public ZYRMiningParameters {
public:
    ZYRAssocSeqPatParameters() = delete;

    // 1 sequential patterns, 0 association rules.
    static long cvSeqPattern;
    // The name mappings the part names (they belong to the mapping registry)
    // and the hierarchy level given with each.
    static ZYRArray<ZYRDNameMapping*>* pcvNameMappings;
    static ZYRArray<long>* pcvNmpHierarchyLevels;
    // Owned taxonomy paths.
    static ZYRArray<ZYRDTaxonomyPath*>* pcvTaxPaths;
    static char* pcvCustomerIdField;
    static char* pcvTransactionIdField;
    static char* pcvItemIdField;
    static char* pcvTimeFormat;
    // Owned; null when absent or without alternatives.
    static ZYRDItemConstraints* pcvItemConstraints;
    static double cvMinSupport;
    static double cvMinConfidence;
    static long cvMaxRuleSize;
    static char* pcvResultFile;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // the negative code of the first failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    // The same for a parameter file name; the other two texts are not used.
    static short readParameterFile(char* parameterFile, char* second, char* third);

    static int nameMappingsPresent();
    static int taxonomyPresent();
    static void show();
    static void reinitStaticVars();

private:
    static short readFunctionPart(std::istream& in, std::string& options);
    // The categorical field check of the three id fields (message 2032).
    static void checkCategoricalField(const char* name);
    // Refuses a text that the options text would split (message 2486).
    static void checkOptionWord(const char* value);
};

#endif
