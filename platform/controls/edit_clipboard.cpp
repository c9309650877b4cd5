// Cut, copy and paste go through the display's clipboard; a password is
// never copied out of its edit.
#include "controls/edit_control.h"

#include "display/display.h"

#include <algorithm>

namespace controls {

void EditControl::copy() const
{
    if (m_password || !m_text.has_selection())
        return;
    display::backend().set_clipboard_text(m_text.selected_text());
}

void EditControl::cut()
{
    if (m_password || read_only())
        return;
    copy();
    clear();
}

void EditControl::paste()
{
    if (read_only())
        return;
    std::string text = display::backend().clipboard_text();
    // A single line takes the clipboard's text up to its first line break.
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
    if (text.empty())
        return;
    m_typing = false;
    insert_text(text, true);
}

void EditControl::clear()
{
    if (read_only() || !m_text.has_selection())
        return;
    m_typing = false;
    remember_for_undo();
    m_text.replace_selection({});
    after_change();
}

} // namespace controls
