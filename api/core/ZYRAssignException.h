// Filling exception holders.
//
// Every form first releases what the holder points to (a holder keeps only
// the latest failure), then stores a new exception and returns its
// severity. When the exception cannot be created the holder stays empty and
// the result is -2. With ZYR_DEBUG "on" each new exception is also written
// as one line to standard error.
#ifndef ZYR_API_CORE_ZYRASSIGNEXCEPTION_H
#define ZYR_API_CORE_ZYRASSIGNEXCEPTION_H

#include "api/core/ZYRException.h"

#include <exception>
#include <string>

// A numbered API message of a component.
short assignException(ZYRException*& holder, short severity, ZYR_Component component, long number,
                      const std::string& insert1 = "", const std::string& insert2 = "",
                      const std::string& insert3 = "", const std::string& insert4 = "",
                      const std::string& insert5 = "", const std::string& insert6 = "",
                      const std::string& insert7 = "", const std::string& insert8 = "",
                      const std::string& insert9 = "");

// The same for component 4 ("Environment Layer API"), the object model's own.
short assignException(ZYRException*& holder, short severity, long number,
                      const std::string& insert1 = "", const std::string& insert2 = "",
                      const std::string& insert3 = "", const std::string& insert4 = "",
                      const std::string& insert5 = "", const std::string& insert6 = "",
                      const std::string& insert7 = "", const std::string& insert8 = "",
                      const std::string& insert9 = "");

// A caught standard-library exception. std::bad_alloc (and what derives
// from it) gives the pre-built out-of-memory exception 1003 and -3 without
// allocating; anything else a ZYRKovclException of the severity.
short assignException(ZYRException*& holder, short severity, const std::exception* exception);

// A failure of the database's call-level interface.
short assignCliException(ZYRException*& holder, short severity, long code, const char* message,
                         const char* sqlState);

#endif
