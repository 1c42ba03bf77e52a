#ifndef PLEXA_UTILITY_H
#define PLEXA_UTILITY_H

// Small shared tools of the framework.
#include "plexa/thread_slot.h"

#endif
