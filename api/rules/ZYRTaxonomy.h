// ZYRTaxonomy: an item taxonomy of rule mining.
//
// Only what the data objects call is declared so far: the name-mapping
// lines that a taxonomy writes in place of the fields' own. The taxonomies
// come with their own subsystem, which defines it.
#ifndef ZYR_API_RULES_ZYRTAXONOMY_H
#define ZYR_API_RULES_ZYRTAXONOMY_H

#include <ostream>

class ZYRTaxonomy;

short ZYRTaxWriteNameMappings(ZYRTaxonomy* taxonomy, std::ostream& os);

#endif
