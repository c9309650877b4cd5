/*
 * Scans the text once and, if it needs no change, only points at it; otherwise it builds a cleaned
 * copy and points at that.
 */
#include "gdi/text_clean.h"

#include "kernel/utf8.h"

namespace gdi {

namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool is_kept_break(unsigned char c) { return c == '\r' || c == '\n' || c == '\t'; }

} // namespace

CleanText::CleanText(std::string_view raw, Breaks breaks)
{
    bool plain = true;
    for (unsigned char c : raw) {
        // Any byte from 0x80 up takes the slow path, since only make_valid checks multi-byte
        // sequences.
        if (c >= 0x80 || (is_control(c) && !(breaks == Breaks::Keep && is_kept_break(c)))) {
            plain = false;
            break;
        }
    }
    if (plain) {
        // Nothing is copied here, so the caller's text must outlive this object.
        m_view = raw;
        return;
    }
    std::string without_controls;
    without_controls.reserve(raw.size());
    for (unsigned char c : raw) {
        if (!is_control(c) || (breaks == Breaks::Keep && is_kept_break(c)))
            without_controls.push_back(char(c));
    }
    m_storage = kernel::utf8::make_valid(without_controls);
    m_view = m_storage;
}

} // namespace gdi
