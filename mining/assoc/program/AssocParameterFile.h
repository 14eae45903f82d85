// The association program's side of the kernel parameter file (-par): the
// reader fills the run controls that the file decides and composes the
// options string that the option parser then reads; the data source of the
// file becomes the transaction input, and its item constraints a condition.
#ifndef ZYR_MINING_ASSOC_ASSOCPARAMETERFILE_H
#define ZYR_MINING_ASSOC_ASSOCPARAMETERFILE_H

#include "mining/assoc/ControlPar.h"

#include <memory>
#include <string>

class AssocDataCursor;
class Condition;
class ItemHash;
class Names;

// Reads the parameter file. On success sets taxonomy, names, constraints,
// itemConstraints and dateFormat of cp and the composed options string, and
// returns 0; a negative result after the reason has been reported.
short readAssocParameterFile(const char* parFile, const char* userId, const char* password,
                             ControlPar& cp, std::string& options);

// The item category of the data's items in the parameter file's taxonomy
// paths: that of the first path's child field, followed down through every
// later path whose parent category it is; -1 without paths.
int32_t assocItemCategory();

// The result type number of the parameter file; 0 without one.
int32_t assocResultType();

// The transaction input over the data source of the parameter file, or null.
AssocDataCursor* assocDataCursor();

// The condition of the parameter file's item constraints (cp.itemConstraints):
// each atomic constraint is satisfied by its item or any descendant; the
// sign "-" negates the whole. Null without constraints.
std::unique_ptr<Condition> assocParameterConstraints(const ControlPar& cp, const ItemHash* h,
                                                     const Names* names);

#endif
