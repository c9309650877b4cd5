// The objects behind GDI handles (pens, brushes, fonts, bitmaps and device
// contexts) and the table that hands out their handles. A handle value is
// never given out twice, so a deleted object's handle stays invalid, and
// no value is small enough to be mistaken for (HBRUSH)(COLOR_x + 1).
//
// Every GDI call holds the GDI lock while it touches objects; the lock is
// never held while calling into the window system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {

std::recursive_mutex& gdi_mutex();
using GdiLock = std::unique_lock<std::recursive_mutex>;
inline GdiLock lock_gdi() { return GdiLock(gdi_mutex()); }

enum class ObjectKind { Pen, Brush, Font, Bitmap, Dc };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return m_kind; }
    HGDIOBJ handle() const { return m_handle; }

    // Stock objects and the system colour brushes outlive every DeleteObject.
    bool is_stock() const { return m_stock; }
    void make_stock() { m_stock = true; }

    // How many DC states (current or saved) hold the object.
    int selections() const { return m_selections; }
    void add_selection() { ++m_selections; }
    void remove_selection() { --m_selections; }

private:
    friend class ObjectTable;
    ObjectKind m_kind;
    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
    int m_selections = 0;
};

class ObjectTable {
public:
    static ObjectTable& the();

    // Gives the object its handle.
    HGDIOBJ add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> find(const void* handle) const;
    bool remove(const void* handle);

    template<typename T>
    std::shared_ptr<T> find_as(const void* handle, ObjectKind kind) const
    {
        std::shared_ptr<GdiObject> object = find(handle);
        if (!object || object->kind() != kind)
            return nullptr;
        return std::static_pointer_cast<T>(object);
    }

private:
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> m_objects;
    uintptr_t m_next_value = 0x30000;
};

} // namespace gdi
