#include "display/x11/root_stack.h"

#include <algorithm>

namespace display::x11 {

namespace {

// Requests whose events have not come back: a request that changed nothing
// may bring none, so the oldest are let go.
constexpr size_t kExpectedAtMost = 1024;

} // namespace

const std::vector<::Window>& RootStack::order(Display* display, ::Window root)
{
    if (m_known)
        return m_order;
    m_order.clear();
    ::Window found_root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &found_root, &parent, &children, &count)) {
        m_order.assign(children, children + count);
        m_known = true;
    }
    if (children)
        XFree(children);
    return m_order;
}

void RootStack::forget()
{
    m_known = false;
}

void RootStack::expect(unsigned long serial, ::Window window)
{
    m_expected.emplace_back(serial, window);
    if (m_expected.size() > kExpectedAtMost)
        m_expected.pop_front();
}

void RootStack::take_out(::Window window)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), window), m_order.end());
}

void RootStack::created(unsigned long serial, ::Window window)
{
    expect(serial, window);
    if (m_known)
        m_order.push_back(window);
}

void RootStack::destroying(Display* display, ::Window window)
{
    expect(NextRequest(display), window);
    take_out(window);
}

// A request that moves nothing brings no event back, so only a move is
// expected; while the order is unknown, the events that come count as
// news, which is no more than asking again.
void RootStack::raising(Display* display, ::Window window)
{
    if (!m_known || (!m_order.empty() && m_order.back() == window))
        return;
    expect(NextRequest(display), window);
    take_out(window);
    m_order.push_back(window);
}

void RootStack::lowering(Display* display, ::Window window)
{
    if (!m_known || (!m_order.empty() && m_order.front() == window))
        return;
    expect(NextRequest(display), window);
    take_out(window);
    m_order.insert(m_order.begin(), window);
}

void RootStack::placing_above(Display* display, ::Window window, ::Window sibling)
{
    if (!m_known)
        return;
    auto at = std::find(m_order.begin(), m_order.end(), sibling);
    if (at == m_order.end()) {
        // The server refuses a sibling that is not the root's child.
        m_known = false;
        return;
    }
    if (at + 1 != m_order.end() && *(at + 1) == window)
        return;
    expect(NextRequest(display), window);
    take_out(window);
    m_order.insert(std::find(m_order.begin(), m_order.end(), sibling) + 1, window);
}

void RootStack::configuring(Display* display, ::Window window)
{
    expect(NextRequest(display), window);
}

bool RootStack::heard(unsigned long serial, ::Window window)
{
    while (!m_expected.empty() && m_expected.front().first < serial)
        m_expected.pop_front();
    for (auto it = m_expected.begin(); it != m_expected.end() && it->first == serial; ++it) {
        if (it->second == window) {
            m_expected.erase(it);
            return true;
        }
    }
    m_known = false;
    return false;
}

} // namespace display::x11
