// The built-in functions of computed fields, as the function registries
// declare them: 26 real-valued and 7 string-valued functions.
#ifndef ZYR_KERNEL_FIELDS_ZYRBUILTINFUNCTIONS_H
#define ZYR_KERNEL_FIELDS_ZYRBUILTINFUNCTIONS_H

#include "kernel/fields/ZYRFieldTypes.h"

// Gives the built-in functions one common signature through two macros, so that the registries can
// hold them as plain function pointers. A term calls its function with a state, the same user data
// each time, and fields as arguments. The two overloads of the declaring function differ only in a
// pointer type, which picks the registry.
class ZYRField;

// Register the built-ins of the real (double) or the string (char*)
// registry, in declaration order.
void zyrDeclareBuiltinFunctions(double*);
void zyrDeclareBuiltinFunctions(char**);

// Both value and width are outputs: width is set in the open state, value when a record is read.
// The user data belongs to the function, so close must be called to release it.
#define ZYR_REAL_FUNCTION(name)                                                                    \
    int name(ZYRField** args, long count, ZYR_ComputationState state, double& value, long& width,  \
             void*& userData)
// Here value points into a buffer owned by the user data, so the caller must not free it, and must
// copy the text to keep it beyond the next call.
#define ZYR_STRING_FUNCTION(name)                                                                  \
    int name(ZYRField** args, long count, ZYR_ComputationState state, char*& value, long& width,   \
             void*& userData)

ZYR_REAL_FUNCTION(zyrCompFieldABS);
ZYR_REAL_FUNCTION(zyrCompFieldROUND);
ZYR_REAL_FUNCTION(zyrCompFieldSQRT);
ZYR_REAL_FUNCTION(zyrCompFieldLOG);
ZYR_REAL_FUNCTION(zyrCompFieldLOG10);
ZYR_REAL_FUNCTION(zyrCompFieldEXP);
ZYR_REAL_FUNCTION(zyrCompFieldSIN);
ZYR_REAL_FUNCTION(zyrCompFieldCOS);
ZYR_REAL_FUNCTION(zyrCompFieldTAN);
ZYR_REAL_FUNCTION(zyrCompFieldEQ);
ZYR_REAL_FUNCTION(zyrCompFieldNEQ);
ZYR_REAL_FUNCTION(zyrCompFieldLEQ);
ZYR_REAL_FUNCTION(zyrCompFieldLT);
ZYR_REAL_FUNCTION(zyrCompFieldSUB);
ZYR_REAL_FUNCTION(zyrCompFieldDIV);
ZYR_REAL_FUNCTION(zyrCompFieldPERCENT);
ZYR_REAL_FUNCTION(zyrCompFieldMIN);
ZYR_REAL_FUNCTION(zyrCompFieldMAX);
ZYR_REAL_FUNCTION(zyrCompFieldSUM);
ZYR_REAL_FUNCTION(zyrCompFieldAVG);
ZYR_REAL_FUNCTION(zyrCompFieldPRODUCT);
ZYR_REAL_FUNCTION(zyrCompFieldIFr);
ZYR_REAL_FUNCTION(zyrCompFieldIFVALIDr);
ZYR_REAL_FUNCTION(zyrCompFieldMOVINGAVERAGE);
ZYR_REAL_FUNCTION(zyrCompFieldSTRINGTOREAL);
ZYR_REAL_FUNCTION(zyrCompFieldSTREQUAL);

ZYR_STRING_FUNCTION(zyrCompFieldTOUPPER);
ZYR_STRING_FUNCTION(zyrCompFieldTOLOWER);
ZYR_STRING_FUNCTION(zyrCompFieldREALTOSTRING);
ZYR_STRING_FUNCTION(zyrCompFieldIFs);
ZYR_STRING_FUNCTION(zyrCompFieldIFVALIDs);
ZYR_STRING_FUNCTION(zyrCompFieldCONCAT);
ZYR_STRING_FUNCTION(zyrCompFieldSUBSTRING);

#endif
