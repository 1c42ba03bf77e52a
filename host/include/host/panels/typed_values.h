// Values as a person types them into a panel: numbers, texts, colours, and
// the entries of choice lists by name.
#ifndef HOST_PANELS_TYPED_VALUES_H
#define HOST_PANELS_TYPED_VALUES_H

#include <cstdint>
#include <string>

#include "host/panels/xpanel.h"

namespace host::panels {

// The value of control `id` that `text` stands for: an integer or a number
// written out in full ("2", "0x10", "0.5"), a colour "R,G,B", a string as it
// is; for a control with a list of choices also an entry's name, as shown or
// without the host's markup ("User", "Studio Look" for "[User]\x03(a:32)Studio
// Look"). Throws std::invalid_argument saying what was expected.
Value parseTypedValue(const XPanel &panel, std::uint32_t id, const std::string &text);

// The text a list entry shows without the host's markup ("\x03(...)").
std::string withoutMarkup(const std::string &text);

}  // namespace host::panels

#endif
