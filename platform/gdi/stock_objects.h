// The stock objects (GetStockObject), made at their first use and never
// deleted.
#pragma once

#include "gdi/gdi_object.h"

namespace gdi {

// Null for an index that names no stock object. Call with the GDI lock held.
std::shared_ptr<GdiObject> stock_object(int index);

// The 1 by 1 monochrome bitmap that a new memory DC holds.
std::shared_ptr<GdiObject> stock_bitmap();

} // namespace gdi
