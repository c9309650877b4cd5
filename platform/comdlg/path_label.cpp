/*
 * Sets a label's text to a path, dropping leading folders until the rest fits. LabelMeasure holds
 * the label's DC with its font selected while fitted tries one shorter text after another.
 */
#include "comdlg/path_label.h"

namespace comdlg {

namespace {

class LabelMeasure {
public:
    explicit LabelMeasure(HWND label)
        : m_label(label)
        , m_dc(GetDC(label))
    {
        if (!m_dc)
            return;
        // A null font means the label uses the system font, which a new DC already has.
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)))
            m_old = SelectObject(m_dc, font);
    }
    ~LabelMeasure()
    {
        if (!m_dc)
            return;
        if (m_old)
            SelectObject(m_dc, m_old);
        ReleaseDC(m_label, m_dc);
    }
    // A copy would release the same DC twice.
    LabelMeasure(const LabelMeasure&) = delete;
    LabelMeasure& operator=(const LabelMeasure&) = delete;

    bool valid() const { return m_dc != nullptr; }
    int width(const std::string& text) const
    {
        SIZE size {};
        GetTextExtentPoint32A(m_dc, text.c_str(), int(text.size()), &size);
        return size.cx;
    }

private:
    HWND m_label;
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

std::string fitted(HWND label, const std::string& path)
{
    LabelMeasure measure(label);
    RECT client {};
    GetClientRect(label, &client);
    if (!measure.valid() || measure.width(path) <= client.right)
        return path;
    // The search starts at 1 to pass the root slash. "/usr/share/fonts" is tried as
    // "/.../share/fonts", then as "/.../fonts"; the last is returned even if it is still too wide.
    size_t cut = path.find('/', 1);
    std::string shortest = path;
    while (cut != std::string::npos) {
        shortest = "/..." + path.substr(cut);
        if (measure.width(shortest) <= client.right)
            break;
        cut = path.find('/', cut + 1);
    }
    return shortest;
}

} // namespace

void set_path_label(HWND label, const std::string& path)
{
    SetWindowTextA(label, fitted(label, path).c_str());
}

} // namespace comdlg
