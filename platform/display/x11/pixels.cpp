/*
 * Makes cairo image surfaces and sends rectangles of them to X windows, through shared memory
 * where that works. The constructor finds out once whether the server can attach a segment;
 * create_surface then puts large images in one and falls back to ordinary cairo memory when a step
 * fails. A SharedBuffer hangs on the surface as user data, and put looks for it to choose between
 * the two ways of sending. Destroying the surface runs release_shared, which uses the Connection,
 * so the Connection must outlive the shared surfaces.
 */
#include "display/x11/pixels.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace display::x11 {

namespace {

// Cairo compares the key's address, not its content, so create_surface and put must use this same
// object.
const cairo_user_data_key_t kSharedKey {};

// In bytes: 128 by 128 pixels at 4 bytes each is exactly 65536 and is shared, 127 by 128 is 65024
// and is not.
constexpr size_t kSharedFrom = 64 * 1024;

struct SharedBuffer {
    Connection* connection = nullptr;
    XShmSegmentInfo segment {};
    XImage* image = nullptr;
};

void release_shared(void* data)
{
    // Runs wherever the surface's last reference is dropped, so it takes the lock itself.
    auto* buffer = static_cast<SharedBuffer*>(data);
    {
        Connection::Lock lock(*buffer->connection);
        // A closed connection gets no detach request, but the image header and the mapping are
        // local and still have to go.
        if (!buffer->connection->closed())
            XShmDetach(buffer->connection->display(), &buffer->segment);
        if (buffer->image) {
            buffer->image->data = nullptr;
            XDestroyImage(buffer->image);
        }
    }
    shmdt(buffer->segment.shmaddr);
    delete buffer;
}

// Attaches a segment of `size` bytes; the segment goes away by itself once
// both sides have let go of it.
bool attach(Connection& connection, XShmSegmentInfo& segment, size_t size)
{
    segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    // shmat reports failure as -1, not null. Nothing is attached then, so the id has to be removed
    // here.
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        segment.shmaddr = nullptr;
        return false;
    }
    segment.readOnly = True;
    // XShmAttach only queues a request; a refusal by the server comes later as an X error, which
    // the trap turns into a result.
    connection.begin_trap();
    XShmAttach(connection.display(), &segment);
    bool attached = connection.end_trap();
    // The server attaches by id, so the removal waits until the trap has told the outcome. From
    // here the mappings alone keep the segment alive, even if the process dies.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(segment.shmaddr);
        segment.shmaddr = nullptr;
    }
    return attached;
}

int host_byte_order()
{
    // Cairo keeps ARGB32 pixels as 32-bit words in the host's order; put labels its image with
    // this so that Xlib swaps bytes for a server of the other order.
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
}

} // namespace

Pixels::Pixels(Connection& connection)
    : m_connection(connection)
{
    Display* display = connection.display();
    if (!XShmQueryExtension(display))
        return;
    // A server on another machine cannot see our memory: try it once.
    XShmSegmentInfo probe {};
    if (attach(connection, probe, 4096)) {
        XShmDetach(display, &probe);
        XSync(display, False);
        shmdt(probe.shmaddr);
        m_shared_memory = true;
    }
}

cairo_surface_t* Pixels::create_surface(int width, int height)
{
    // Zero or negative sizes become one pixel, so a 0 by 0 request still gives a 1 by 1 surface.
    width = std::max(width, 1);
    height = std::max(height, 1);
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // A segment costs two round trips to attach and a mapping of its own;
    // a small image crosses the connection faster than that.
    if (m_shared_memory && size_t(stride) * size_t(height) >= kSharedFrom) {
        Connection::Lock lock(m_connection);
        auto* buffer = new SharedBuffer;
        buffer->connection = &m_connection;
        if (!m_connection.closed()
            && attach(m_connection, buffer->segment, size_t(stride) * size_t(height))) {
            buffer->image = XShmCreateImage(m_connection.display(), m_connection.visual(),
                                            unsigned(m_connection.depth()), ZPixmap,
                                            buffer->segment.shmaddr, &buffer->segment,
                                            unsigned(width), unsigned(height));
            // Xlib works out the row length from the visual's depth, and cairo must agree on it. A
            // 200 pixel row is 800 bytes for cairo; a 16-bit image would make it 400, so the
            // segment is given up.
            if (buffer->image && buffer->image->bytes_per_line == stride
                && buffer->image->bits_per_pixel == 32) {
                cairo_surface_t* surface = cairo_image_surface_create_for_data(
                    reinterpret_cast<unsigned char*>(buffer->segment.shmaddr), CAIRO_FORMAT_ARGB32,
                    width, height, stride);
                // Once the user data is set the surface owns the buffer. If setting it fails,
                // release_shared will not run, and the lines below clean up by hand.
                if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
                    && cairo_surface_set_user_data(surface, &kSharedKey, buffer, release_shared)
                        == CAIRO_STATUS_SUCCESS)
                    return surface;
                cairo_surface_destroy(surface);
            }
            if (buffer->image) {
                buffer->image->data = nullptr;
                XDestroyImage(buffer->image);
            }
            XShmDetach(m_connection.display(), &buffer->segment);
            shmdt(buffer->segment.shmaddr);
        }
        delete buffer;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void Pixels::put(::Window window, cairo_surface_t* surface, const RECT& area)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || m_connection.closed())
        return;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    // Clips to the surface: for 100 by 50 pixels, an area from (-10, 20) to (120, 80) is sent as
    // (0, 20) to (100, 50).
    int left = std::max<int>(area.left, 0);
    int top = std::max<int>(area.top, 0);
    int right = std::min<int>(area.right, width);
    int bottom = std::min<int>(area.bottom, height);
    if (right <= left || bottom <= top)
        return;
    // Drawing that cairo still holds back must reach the memory before X reads it.
    cairo_surface_flush(surface);
    Display* display = m_connection.display();
    unsigned w = unsigned(right - left);
    unsigned h = unsigned(bottom - top);
    if (auto* buffer = static_cast<SharedBuffer*>(cairo_surface_get_user_data(surface, &kSharedKey))) {
        // The request carries only coordinates; the server reads the segment when it handles it.
        // False asks for no completion event.
        XShmPutImage(display, window, m_connection.gc(), buffer->image, left, top, left, top, w, h,
                     False);
        return;
    }
    XImage* image = XCreateImage(display, m_connection.visual(), unsigned(m_connection.depth()),
                                 ZPixmap, 0, reinterpret_cast<char*>(cairo_image_surface_get_data(surface)),
                                 unsigned(width), unsigned(height), 32,
                                 cairo_image_surface_get_stride(surface));
    if (!image)
        return;
    image->byte_order = host_byte_order();
    XPutImage(display, window, m_connection.gc(), image, left, top, left, top, w, h);
    // The pixels belong to the surface, and XDestroyImage would free them along with the header.
    image->data = nullptr;
    XDestroyImage(image);
}

} // namespace display::x11
