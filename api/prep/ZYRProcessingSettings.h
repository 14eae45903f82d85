// ZYRProcessingSettings: base of the data-preparation settings (classes 15
// to 33).
//
// Declared so far only as the element type of the mining base's collection
// of all data-preparation settings; its members come with the
// data-preparation settings.
#ifndef ZYR_API_PREP_ZYRPROCESSINGSETTINGS_H
#define ZYR_API_PREP_ZYRPROCESSINGSETTINGS_H

#include "api/core/ZYRSettings.h"

class ZYRProcessingSettings : public ZYRSettings {};

#endif
