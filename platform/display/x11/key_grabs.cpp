#include "display/x11/key_grabs.h"
#include "display/x11/keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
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

// Every way the modifiers of a per-combination grab may be held: each of
// Shift, Control and Alt, times each variant of the locks.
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

ModifierMasks modifier_masks(Display* display)
{
    ModifierMasks masks;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return masks;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (!code)
                continue;
            for (int level = 0; level < 2; ++level) {
                switch (XkbKeycodeToKeysym(display, code, 0, level)) {
                case XK_Num_Lock:
                    masks.num_lock |= 1u << modifier;
                    break;
                case XK_Super_L: case XK_Super_R: case XK_Hyper_L: case XK_Hyper_R:
                    masks.super |= 1u << modifier;
                    break;
                case XK_ISO_Level3_Shift: case XK_Mode_switch:
                    masks.alt_gr |= 1u << modifier;
                    break;
                default:
                    break;
                }
            }
        }
    }
    XFreeModifiermap(map);
    // Alt is Mod1 wherever it is read; a layout that puts more on it does
    // not make it another modifier.
    masks.super &= ~(Mod1Mask | masks.num_lock);
    masks.alt_gr &= ~(Mod1Mask | masks.num_lock | masks.super);
    return masks;
}

void KeyGrabs::start()
{
    if (m_active || m_connection.closed())
        return;
    m_active = true;
    m_keycodes.clear();
    m_shared.clear();
    // A window manager that is still taking its bindings gets its time.
    if (m_back_at == Clock::time_point {})
        grab_all();
}

void KeyGrabs::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_keycodes.clear();
    m_shared.clear();
    if (!m_connection.closed())
        XUngrabKey(m_connection.display(), AnyKey, AnyModifier, m_connection.root());
}

void KeyGrabs::mapping_changed()
{
    // Grabs that are away follow the mapping when they come back.
    if (!m_active || m_back_at != Clock::time_point {} || m_connection.closed())
        return;
    grab_all();
}

void KeyGrabs::manager_started(Clock::duration wait)
{
    if (!m_active || m_connection.closed())
        return;
    m_back_at = Clock::now() + wait;
    XUngrabKey(m_connection.display(), AnyKey, AnyModifier, m_connection.root());
    m_keycodes.clear();
    m_shared.clear();
}

int KeyGrabs::due_in_ms() const
{
    if (m_back_at == Clock::time_point {})
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_back_at - Clock::now()).count();
    return left < 0 ? 0 : int(left) + 1;
}

void KeyGrabs::come_back_if_due()
{
    if (m_back_at == Clock::time_point {} || Clock::now() < m_back_at)
        return;
    m_back_at = {};
    if (m_active && !m_connection.closed())
        grab_all();
}

void KeyGrabs::grab_all()
{
    Display* display = m_connection.display();
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    std::set<unsigned> modifiers = modifier_keycodes(display);
    ModifierMasks masks = modifier_masks(display);
    std::set<unsigned> keycodes;
    for (int keycode = first; keycode <= last; ++keycode) {
        if (!modifiers.count(unsigned(keycode)) && virtual_key_for(display, unsigned(keycode), 0))
            keycodes.insert(unsigned(keycode));
    }
    ::Window root = m_connection.root();

    // One grab per key, all in one go. The server refuses one with
    // BadAccess when another client holds any combination of the key;
    // the request numbers of the refusals tell which keys those are. A
    // grab of ours that is there already is replaced, so keys stay
    // grabbed throughout; only what the new mapping no longer has is let
    // go.
    std::map<unsigned long, unsigned> by_request;
    m_connection.begin_trap();
    for (unsigned keycode : keycodes) {
        by_request[NextRequest(display)] = keycode;
        XGrabKey(display, int(keycode), AnyModifier, root, False, GrabModeAsync, GrabModeSync);
    }
    for (unsigned keycode : m_keycodes) {
        if (!keycodes.count(keycode))
            XUngrabKey(display, int(keycode), AnyModifier, root);
    }
    m_connection.end_trap();
    std::set<unsigned> shared;
    for (unsigned long request : m_connection.trapped_requests()) {
        if (auto it = by_request.find(request); it != by_request.end())
            shared.insert(it->second);
    }

    // Those keys are grabbed per combination; a combination refused now
    // is simply the other client's.
    if (!shared.empty()) {
        std::vector<unsigned> sets = modifier_sets(masks.num_lock);
        std::vector<unsigned> old_sets = modifier_sets(m_masks.num_lock);
        m_connection.begin_trap();
        for (unsigned keycode : shared) {
            for (unsigned mask : sets)
                XGrabKey(display, int(keycode), mask, root, False, GrabModeAsync, GrabModeSync);
            if (m_shared.count(keycode) && masks.num_lock != m_masks.num_lock) {
                for (unsigned mask : old_sets) {
                    if (std::find(sets.begin(), sets.end(), mask) == sets.end())
                        XUngrabKey(display, int(keycode), mask, root);
                }
            }
        }
        m_connection.end_trap();
    }
    m_keycodes = std::move(keycodes);
    m_shared = std::move(shared);
    m_masks = masks;
}

} // namespace display::x11
