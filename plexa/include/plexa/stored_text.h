#ifndef PLEXA_STORED_TEXT_H
#define PLEXA_STORED_TEXT_H

// Checks that text a user enters fits what loading it back can hold.

#include <string_view>

#include "plexa/storeable.h"

namespace plexa {

// Whether text a user entered into `field` can be saved and read back whole
// (a buffer of `size` bytes on load). When it cannot, the user is told, and
// the caller keeps what it had: cutting it here or on load would change a
// pattern or name without a word.
bool acceptStoredText(std::string_view text, const char *field, int size = kStringReadSize);

}  // namespace plexa

#endif
