// The window tree: parents, children in z-order, owners.
#pragma once

#include "user/window.h"

#include <vector>

namespace user {

enum class SiblingPlace { Top, Bottom };

// Call with the lock held.
void link_window(Window* parent, Window* window, SiblingPlace place);
void unlink_window(Window* window);
bool is_ancestor(const Window* ancestor, const Window* window);
// The window and all its descendants, parents before their children.
std::vector<Window*> subtree_of(Window* window);
std::vector<HWND> handles_of(const std::vector<Window*>& windows);

} // namespace user
