// Function declarations of the function fields.
//
// Only the entry point that the session calls on a change of host is
// declared so far; the declarations themselves come with the data objects.
#ifndef ZYR_API_DATA_ZYRFUNCTIONDECLARATION_H
#define ZYR_API_DATA_ZYRFUNCTIONDECLARATION_H

// Drops every loaded function declaration, so that they are read again from
// the installation directory of the current host on next use; does nothing
// when none are loaded.
extern "C" void ZYRUndeclareFunctions();

#endif
