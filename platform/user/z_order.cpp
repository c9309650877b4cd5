#include "user/z_order.h"

#include "user/native_window.h"
#include "user/window_table.h"
#include "user/window_tree.h"

#include <algorithm>
#include <utility>

namespace user::z_order {

namespace {

enum Band { Topmost = 0, Middle = 1, Bottom = 2 };

// An owned window lives in its owner's band unless it is topmost itself:
// placing it at the bottom cannot take it below its owner.
Band band_of(const Window* w)
{
    for (const Window* up = w; up; up = up->owner) {
        if (up->ex_style & WS_EX_TOPMOST)
            return Topmost;
    }
    while (w->owner)
        w = w->owner;
    return w->at_bottom ? Bottom : Middle;
}

bool owns(const Window* owner, const Window* w)
{
    for (const Window* up = w->owner; up; up = up->owner) {
        if (up == owner)
            return true;
    }
    return false;
}

void remove_from(std::vector<Window*>& list, const Window* w)
{
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

bool owned_window_below_owner(const std::vector<Window*>& list)
{
    // Places looked up by address in one sorted block: no allocation per window.
    std::vector<std::pair<const Window*, size_t>> place;
    place.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        place.emplace_back(list[i], i);
    std::sort(place.begin(), place.end());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->owner)
            continue;
        const Window* owner = list[i]->owner;
        auto it = std::lower_bound(place.begin(), place.end(), std::pair<const Window*, size_t>(owner, 0));
        if (it != place.end() && it->first == owner && it->second < i)
            return true;
    }
    return false;
}

// Bands first, then every owned window lifted to just above its owner
// when it lies below it.
void normalize(std::vector<Window*>& list)
{
    // A band is found by walking owners: once per window, not per comparison.
    std::vector<std::pair<Band, Window*>> banded;
    banded.reserve(list.size());
    for (Window* w : list)
        banded.emplace_back(band_of(w), w);
    std::stable_sort(banded.begin(), banded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = banded[i].second;
    if (!owned_window_below_owner(list))
        return;
    for (size_t pass = 0; pass < list.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < list.size() && !moved; ++i) {
            Window* owner = list[i]->owner;
            if (!owner)
                continue;
            auto owner_at = std::find(list.begin(), list.end(), owner);
            if (owner_at == list.end() || owner_at > list.begin() + ptrdiff_t(i))
                continue;
            Window* w = list[i];
            list.erase(list.begin() + ptrdiff_t(i));
            list.insert(std::find(list.begin(), list.end(), owner), w);
            moved = true;
        }
        if (!moved)
            break;
    }
}

} // namespace

void place_new(Window* window)
{
    normalize(window->parent->children);
    native::sync_kinds();
}

bool apply(Window* window, HWND insert_after)
{
    Window* parent = window->parent;
    if (!parent)
        return false;
    std::vector<Window*>& list = parent->children;
    std::vector<Window*> before = list;
    bool top_level = !parent->parent;

    // The window's owned windows travel with it, keeping their order.
    std::vector<Window*> group;
    if (top_level) {
        for (Window* w : list) {
            if (owns(window, w))
                group.push_back(w);
        }
    }
    group.push_back(window);

    Window* after = nullptr;
    if (insert_after == HWND_TOPMOST) {
        if (top_level)
            window->ex_style |= WS_EX_TOPMOST;
        window->at_bottom = false;
    } else if (insert_after == HWND_NOTOPMOST) {
        window->ex_style &= ~DWORD(WS_EX_TOPMOST);
        window->at_bottom = false;
    } else if (insert_after == HWND_TOP) {
        window->at_bottom = false;
    } else if (insert_after == HWND_BOTTOM) {
        if (top_level) {
            window->ex_style &= ~DWORD(WS_EX_TOPMOST);
            window->at_bottom = true;
        }
    } else {
        after = window_from_handle(insert_after);
        if (!after || after->parent != parent || after == window)
            return false;
        if (std::find(group.begin(), group.end(), after) != group.end())
            return false;
        // Only HWND_BOTTOM makes a bottom window; placed among other
        // windows, a bottom window keeps that only among bottom ones.
        if (!after->at_bottom)
            window->at_bottom = false;
    }

    for (Window* w : group)
        remove_from(list, w);
    auto at = list.begin();
    if (insert_after == HWND_BOTTOM)
        at = list.end();
    else if (after)
        at = std::find(list.begin(), list.end(), after) + 1;
    list.insert(at, group.begin(), group.end());
    if (top_level)
        normalize(list);
    bool changed = list != before;
    if (top_level)
        native::sync_kinds();
    if (changed && top_level)
        native::restack();
    return changed;
}

bool in_bottom_band(const Window* window)
{
    return band_of(window) == Bottom;
}

} // namespace user::z_order
