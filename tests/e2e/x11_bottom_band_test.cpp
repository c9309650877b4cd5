// The bottom band on a real X server: a transparent popup placed at the
// bottom shows the desktop and takes the clicks on it, and the popups it
// owns stay just above it, under every other client's window, whoever
// restacks; with and without a window manager.
#include "client_program.h"
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

constexpr const char* kClass = "QvBandProbe";
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr char kSurfaceClass[] = "QvBandSurface";

std::mutex g_clicks_mutex;
std::vector<LPARAM> g_clicks;  // where the surface saw the left button go down

// The shell's desktop surface as far as stacking goes: whatever asks to
// move it, it stays at the bottom, and a click never activates it.
LRESULT CALLBACK surface_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        pos->hwndInsertAfter = HWND_BOTTOM;
        pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        std::lock_guard lock(g_clicks_mutex);
        g_clicks.push_back(lParam);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

class X11BottomBandTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }

    void TearDown() override
    {
        m_xterm.stop();
        X11Test::TearDown();
    }

    // An xterm over the middle of the screen, once it is shown.
    ::Window start_xterm()
    {
        if (!m_xterm.start(std::string("xterm -class ") + kClass + " -geometry 60x20+200+150"))
            return None;
        ::Window found = None;
        wait_for([&] { return (found = server().window_of_class(kClass)) != None && server().viewable(found); },
                 std::chrono::milliseconds(10000));
        return found;
    }

    // The root's child that holds the window.
    ::Window root_child(::Window window)
    {
        for (;;) {
            ::Window root = None, parent = None;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(server().probe(), window, &root, &parent, &children, &count))
                return None;
            if (children)
                XFree(children);
            if (parent == root)
                return window;
            window = parent;
        }
    }

    // Where each window's root child lies in the stack, bottom first (-1
    // when it is not there).
    std::vector<int> places(const std::vector<::Window>& windows)
    {
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        std::vector<::Window> stack;
        if (XQueryTree(server().probe(), server().root(), &root, &parent, &children, &count))
            stack.assign(children, children + count);
        if (children)
            XFree(children);
        std::vector<int> out;
        for (::Window window : windows) {
            auto at = std::find(stack.begin(), stack.end(), root_child(window));
            out.push_back(at == stack.end() ? -1 : int(at - stack.begin()));
        }
        return out;
    }

    // The surface, then the floater right above it, then the xterm.
    bool band_in_place(::Window surface, ::Window floater, ::Window xterm)
    {
        std::vector<int> at = places({ surface, floater, xterm });
        return at[0] >= 0 && at[1] == at[0] + 1 && at[2] > at[1]
            && (GetParam() == Manager::Openbox || at[0] == 0);
    }

    // The shell's desktop surface and one floater that it owns.
    void make_band()
    {
        app().run([&] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = surface_proc;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = kSurfaceClass;
            RegisterClassA(&wc);
            m_surface = CreateWindowExA(WS_EX_TRANSPARENT, kSurfaceClass, "Surface", WS_POPUP, 0, 0,
                                        kScreenWidth, kScreenHeight, nullptr, nullptr, nullptr, nullptr);
            SetWindowPos(m_surface, HWND_BOTTOM, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
            UpdateWindow(m_surface);
        });
        ASSERT_NE(m_surface, nullptr);
        m_floater = make_window("Floater", WS_POPUP | WS_VISIBLE, 250, 200, 36, 36, m_surface);
        sync();
    }

    std::string places_text(::Window surface, ::Window floater, ::Window xterm)
    {
        std::string out;
        for (int at : places({ surface, floater, xterm }))
            out += std::to_string(at) + " ";
        return out;
    }

    ClientProgram m_xterm;
    HWND m_surface = nullptr;
    HWND m_floater = nullptr;
};

TEST_P(X11BottomBandTest, OtherClientsStayAboveTheFloaterAndTheSurfaceWhoeverRestacks)
{
    ::Window xterm = start_xterm();
    ASSERT_NE(xterm, None);
    make_band();
    ::Window surface = x_window("Surface");
    ::Window floater = x_window("Floater");
    ASSERT_NE(surface, None);
    ASSERT_NE(floater, None);
    EXPECT_TRUE(band_in_place(surface, floater, xterm)) << places_text(surface, floater, xterm);

    XWindowAttributes attributes {};
    ASSERT_TRUE(XGetWindowAttributes(server().probe(), floater, &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    if (GetParam() == Manager::Openbox) {
        Atom type = None;
        std::vector<long> types = server().property_values(surface, "_NET_WM_WINDOW_TYPE", &type);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(Atom(types[0]), server().atom("_NET_WM_WINDOW_TYPE_DESKTOP"));
    }

    // Raised by the window system: it stays in its band.
    app().run([&] { SetWindowPos(m_floater, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
    sync();
    EXPECT_TRUE(band_in_place(surface, floater, xterm)) << places_text(surface, floater, xterm);

    // Raised behind our back: it goes back.
    XRaiseWindow(server().probe(), floater);
    server().sync();
    sync();
    EXPECT_TRUE(wait_for([&] { return band_in_place(surface, floater, xterm); })) << "raised by X " << places_text(surface, floater, xterm);

    // The other client lowers itself (through the window manager, if one
    // runs): it still lies above the band.
    XLowerWindow(server().probe(), xterm);
    server().sync();
    sync();
    EXPECT_TRUE(wait_for([&] { return band_in_place(surface, floater, xterm); })) << "xterm lowered " << places_text(surface, floater, xterm);

    // And it raises itself again over everything.
    XRaiseWindow(server().probe(), xterm);
    server().sync();
    sync();
    EXPECT_TRUE(wait_for([&] { return band_in_place(surface, floater, xterm); })) << "xterm raised " << places_text(surface, floater, xterm);
}

TEST_P(X11BottomBandTest, TheSurfaceShowsTheDesktopAndTakesItsClicks)
{
    // A wallpaper setter's picture, left on the root as such programs do.
    Display* probe = server().probe();
    unsigned long picture_colour = 0x336699;
    Pixmap picture = XCreatePixmap(probe, server().root(), 16, 16, unsigned(DefaultDepth(probe, 0)));
    GC gc = XCreateGC(probe, picture, 0, nullptr);
    XSetForeground(probe, gc, picture_colour);
    XFillRectangle(probe, picture, gc, 0, 0, 16, 16);
    XFreeGC(probe, gc);
    long id = long(picture);
    XChangeProperty(probe, server().root(), server().atom("_XROOTPMAP_ID"), XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&id), 1);
    server().sync();
    unsigned long root_before = server().pixel(700, 600);

    make_band();
    ::Window surface = x_window("Surface");
    ASSERT_NE(surface, None);
    ASSERT_TRUE(server().viewable(surface));
    // With a window manager the surface paints the picture; without one
    // the root shows through it unchanged.
    unsigned long wanted = GetParam() == Manager::Openbox ? picture_colour : root_before;
    EXPECT_TRUE(wait_for([&] { return server().pixel(700, 600) == wanted; }))
        << std::hex << server().pixel(700, 600) << " wanted " << wanted;

    server().move_pointer(700, 600);
    server().button(1, true);
    server().button(1, false);
    server().sync();
    sync();
    EXPECT_TRUE(wait_for([&] {
        std::lock_guard lock(g_clicks_mutex);
        return g_clicks.size() == 1 && g_clicks[0] == MAKELPARAM(700, 600);
    }));
    XFreePixmap(probe, picture);
}

INSTANTIATE_TEST_SUITE_P(Managers, X11BottomBandTest,
                         ::testing::Values(Manager::Without, Manager::Openbox), manager_name);

} // namespace
