#include "display/x11/key_grabs.h"
#include "display/x11/keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include <vector>

namespace display::x11 {

namespace {

// Modifier keys and lock keys are never grabbed: a hook reads them from
// the state of the key they go with.
std::set<unsigned> modifier_keycodes(Display* display)
{
    std::set<unsigned> keycodes;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return keycodes;
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
        if (KeyCode code = map->modifiermap[i])
            keycodes.insert(code);
    }
    XFreeModifiermap(map);
    return keycodes;
}

// Every way the modifiers of a grab may be held: each of Shift, Control
// and Alt, times each variant of the locks.
std::vector<unsigned> modifier_sets(unsigned num_lock)
{
    std::vector<unsigned> locks { 0, LockMask };
    if (num_lock && num_lock != LockMask) {
        locks.push_back(num_lock);
        locks.push_back(num_lock | LockMask);
    }
    std::vector<unsigned> sets;
    for (unsigned held = 0; held < 8; ++held) {
        unsigned mask = ((held & 1) ? ShiftMask : 0) | ((held & 2) ? ControlMask : 0) | ((held & 4) ? Mod1Mask : 0);
        for (unsigned lock : locks)
            sets.push_back(mask | lock);
    }
    return sets;
}

} // namespace

unsigned num_lock_mask(Display* display)
{
    unsigned mask = 0;
    KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return 0;
    for (int modifier = 0; modifier < 8 && num_lock; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == num_lock)
                mask |= 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

void KeyGrabs::start()
{
    if (m_active || m_connection.closed())
        return;
    m_active = true;
    m_keycodes.clear();
    grab_all();
}

void KeyGrabs::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_keycodes.clear();
    if (!m_connection.closed())
        XUngrabKey(m_connection.display(), AnyKey, AnyModifier, m_connection.root());
}

void KeyGrabs::mapping_changed()
{
    if (!m_active || m_connection.closed())
        return;
    grab_all();
}

void KeyGrabs::grab_all()
{
    Display* display = m_connection.display();
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    std::set<unsigned> modifiers = modifier_keycodes(display);
    unsigned num_lock = num_lock_mask(display);
    std::vector<unsigned> sets = modifier_sets(num_lock);
    std::set<unsigned> keycodes;
    for (int keycode = first; keycode <= last; ++keycode) {
        if (!modifiers.count(unsigned(keycode)) && virtual_key_for(display, unsigned(keycode), 0))
            keycodes.insert(unsigned(keycode));
    }
    // All of them in one go, their errors caught together: a combination
    // refused with BadAccess is simply another client's. A grab of ours
    // that is there already is replaced, so keys stay grabbed throughout;
    // only what the new mapping no longer has is let go.
    ::Window root = m_connection.root();
    m_connection.begin_trap();
    for (unsigned keycode : keycodes) {
        for (unsigned mask : sets)
            XGrabKey(display, int(keycode), mask, root, False, GrabModeAsync, GrabModeSync);
    }
    for (unsigned keycode : m_keycodes) {
        if (!keycodes.count(keycode)) {
            XUngrabKey(display, int(keycode), AnyModifier, root);
        } else if (m_num_lock != num_lock) {
            for (unsigned mask : modifier_sets(m_num_lock)) {
                if (std::find(sets.begin(), sets.end(), mask) == sets.end())
                    XUngrabKey(display, int(keycode), mask, root);
            }
        }
    }
    m_all_ours = m_connection.end_trap();
    m_keycodes = std::move(keycodes);
    m_num_lock = num_lock;
}

} // namespace display::x11
