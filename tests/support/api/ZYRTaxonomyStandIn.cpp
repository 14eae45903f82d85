// Stand-in for the name-mapping lines of a taxonomy, until the taxonomies
// land: a taxonomy that brings no name mappings.
#include "api/rules/ZYRTaxonomy.h"

short ZYRTaxWriteNameMappings(ZYRTaxonomy*, std::ostream& os) {
    os << "name-mappings 0\n";
    return 0;
}
