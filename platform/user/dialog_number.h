// The decimal numbers in a dialog's edit fields.
#pragma once

#include <optional>
#include <string_view>

namespace user::dialog {

// The number that `text` holds, with blanks allowed around it and a minus
// sign only when signed; nothing for any other text or for a number out of
// range (int for signed, unsigned int otherwise). Signed results come back
// as their two's-complement bits.
std::optional<unsigned> parse_dialog_number(std::string_view text, bool is_signed);

} // namespace user::dialog
