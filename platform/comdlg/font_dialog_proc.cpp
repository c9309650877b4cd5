// The font dialog's procedure: filling the three lists, keeping the sample
// in step with the fields and reading the choice on OK.
#include "comdlg/dialog_message.h"
#include "comdlg/edit_list_pair.h"
#include "comdlg/font_dialog.h"
#include "kernel/ascii_case.h"

#include <cstring>
#include <string>

namespace comdlg {

namespace {

using namespace font_ids;

// Turns the dialog's messages into work on a FontRun that the caller owns and whose address is
// kept in DWLP_USER. A FontDialog is built anew for each message, so whatever must last between
// messages lives in the run or in the controls. A change in a field or list is first carried to
// its partner, then update_sample rebuilds the font from the fields. After init only ok replaces
// run.chosen, once face and size have passed their checks.
constexpr const char* kStyleNames[] = { "Regular", "Italic", "Bold", "Bold Italic" };
constexpr int kPointSizes[] = { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 };
constexpr char kSampleText[] = "AaBbYyZz";

// The index follows the order of kStyleNames: bold adds 2 and italic 1, so bold italic is 3.
// current takes it apart again with >= 2 and % 2, so the three must change together.
int style_index(bool bold, bool italic)
{
    return (bold ? 2 : 0) + (italic ? 1 : 0);
}

std::string trimmed(std::string text)
{
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1);
}

class FontDialog {
public:
    FontDialog(HWND dialog, FontRun& run)
        : m_dialog(dialog)
        , m_run(run)
    {
    }

    void init();
    void command(int id, int code);
    void draw_sample(const DRAWITEMSTRUCT& item);

private:
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    std::string field(int id) const;
    void select_in(int list, int field_id, const std::string& text);
    const FontFamily* family_named(const std::string& name) const;
    // The choice as the fields say it; sizes and faces that cannot be
    // read keep what the sample showed before.
    FontChoice current(const FontChoice& fallback) const;
    void update_sample();
    void ok();
    void refuse(int focus_id, const std::string& text);

    HWND m_dialog;
    FontRun& m_run;
};

// The extra byte is room for the final zero; the count that GetWindowTextA returns then cuts the
// text to what was really copied.
std::string FontDialog::field(int id) const
{
    HWND control = item(id);
    std::string text(size_t(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(control, text.data(), int(text.size()))));
    return trimmed(text);
}

// Puts a starting value into a field and its list. A value the list holds is selected and copied
// from there, in the list's spelling; another one, such as 10.5 points, clears the selection and
// goes into the field alone.
void FontDialog::select_in(int list, int field_id, const std::string& text)
{
    LRESULT index = SendDlgItemMessageA(m_dialog, list, LB_FINDSTRINGEXACT, WPARAM(-1),
                                        reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageA(m_dialog, list, LB_SETCURSEL, WPARAM(index == LB_ERR ? -1 : index), 0);
    if (index != LB_ERR) {
        follow_list(item(field_id), item(list));
        return;
    }
    SetDlgItemTextA(m_dialog, field_id, text.c_str());
}

// The result points into m_run.families, so it holds only while that vector is left unchanged.
const FontFamily* FontDialog::family_named(const std::string& name) const
{
    for (const FontFamily& family : m_run.families) {
        if (kernel::same_ascii_text(family.name, name))
            return &family;
    }
    return nullptr;
}

void FontDialog::init()
{
    const CHOOSEFONTA& chooser = *m_run.chooser;
    for (const FontFamily& family : m_run.families)
        SendDlgItemMessageA(m_dialog, kFaces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
    for (const char* name : kStyleNames)
        SendDlgItemMessageA(m_dialog, kStyles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (int points : kPointSizes) {
        std::string text = std::to_string(points);
        SendDlgItemMessageA(m_dialog, kSizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    const FontChoice& start = m_run.start;
    select_in(kFaces, kFace, start.face);
    select_in(kStyles, kStyle, kStyleNames[style_index(start.bold, start.italic)]);
    select_in(kSizes, kSize, point_size_text(start.tenths));
    CheckDlgButton(m_dialog, kStrikeOut, start.strike_out ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_dialog, kUnderline, start.underline ? BST_CHECKED : BST_UNCHECKED);
    if (!(chooser.Flags & CF_EFFECTS)) {
        for (int id : { kEffects, kStrikeOut, kUnderline })
            ShowWindow(item(id), SW_HIDE);
    }
    couple_edit_and_list(item(kFace), item(kFaces));
    couple_edit_and_list(item(kStyle), item(kStyles));
    couple_edit_and_list(item(kSize), item(kSizes));
    // current falls back on this value, so it is set before the sample is made. Without CF_EFFECTS
    // it is also where strike-out and underline come from, as the hidden boxes are not read.
    m_run.chosen = start;
    update_sample();
}

FontChoice FontDialog::current(const FontChoice& fallback) const
{
    FontChoice choice = fallback;
    std::string face = field(kFace);
    if (!face.empty())
        choice.face = face;
    std::string style = field(kStyle);
    int index = -1;
    for (int i = 0; i < 4; ++i) {
        if (kernel::same_ascii_text(style, kStyleNames[i]))
            index = i;
    }
    // A half-typed "Bo" is no style name yet, so the list's selection counts, which follow_edit
    // has moved to "Bold". With nothing selected LB_ERR, -1, leaves the fallback's style.
    if (index < 0)
        index = int(SendDlgItemMessageA(m_dialog, kStyles, LB_GETCURSEL, 0, 0));
    if (index >= 0) {
        choice.bold = index >= 2;
        choice.italic = index % 2 == 1;
    }
    if (std::optional<int> tenths = read_point_size(field(kSize)))
        choice.tenths = *tenths;
    if (m_run.chooser->Flags & CF_EFFECTS) {
        choice.strike_out = IsDlgButtonChecked(m_dialog, kStrikeOut) == BST_CHECKED;
        choice.underline = IsDlgButtonChecked(m_dialog, kUnderline) == BST_CHECKED;
    }
    return choice;
}

void FontDialog::update_sample()
{
    // Once init is through, run.chosen holds the starting font until ok replaces it, so an empty
    // face or an unreadable size is drawn as the start has it.
    FontChoice choice = current(m_run.chosen);
    const FontFamily* family = family_named(choice.face);
    LOGFONTA logfont = logfont_for(choice, family ? family->pitch_and_family : BYTE(DEFAULT_PITCH), m_run.dpi);
    // The old font is deleted only when the new one exists, so a failed creation leaves a sample
    // to draw.
    if (HFONT font = CreateFontIndirectA(&logfont)) {
        if (m_run.sample_font)
            DeleteObject(m_run.sample_font);
        m_run.sample_font = font;
    }
    InvalidateRect(item(kSample), nullptr, TRUE);
}

void FontDialog::draw_sample(const DRAWITEMSTRUCT& drawn)
{
    RECT area = drawn.rcItem;
    FillRect(drawn.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    // RestoreDC undoes the clipping, font, mode and colour together, which also takes the sample
    // font out of the DC before update_sample may delete it.
    int saved = SaveDC(drawn.hDC);
    IntersectClipRect(drawn.hDC, area.left, area.top, area.right, area.bottom);
    if (m_run.sample_font)
        SelectObject(drawn.hDC, m_run.sample_font);
    SetBkMode(drawn.hDC, TRANSPARENT);
    bool colored = (m_run.chooser->Flags & CF_EFFECTS) != 0;
    SetTextColor(drawn.hDC, colored ? m_run.chooser->rgbColors : GetSysColor(COLOR_WINDOWTEXT));
    DrawTextA(drawn.hDC, kSampleText, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(drawn.hDC, saved);
}

void FontDialog::refuse(int focus_id, const std::string& text)
{
    tell_user(m_dialog, text);
    // WM_NEXTDLGCTL moves the focus and keeps the default button right, which SetFocus alone would
    // not; TRUE says that wParam is a window handle.
    SendMessageA(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(focus_id)), TRUE);
    SendDlgItemMessageA(m_dialog, focus_id, EM_SETSEL, 0, -1);
}

// Checks the face, then the size, and stops at the first refusal with the dialog still open. The
// style needs no check, since current falls back on the list or the earlier style.
void FontDialog::ok()
{
    std::string face = field(kFace);
    if (face.empty()) {
        refuse(kFace, "Choose a font from the list of fonts.");
        return;
    }
    const FontFamily* family = family_named(face);
    if (!family && (m_run.chooser->Flags & CF_FORCEFONTEXIST)) {
        refuse(kFace, "There is no font called " + face + ".\nChoose a font from the list of fonts.");
        return;
    }
    if (!read_point_size(field(kSize))) {
        refuse(kSize, "The size must be a number of points from 1 to 999.");
        return;
    }
    FontChoice choice = current(m_run.chosen);
    // A known family goes back in its installed spelling, however it was typed; an unknown one,
    // let through when CF_FORCEFONTEXIST is not set, goes back as typed.
    choice.face = family ? family->name : face;
    m_run.chosen = choice;
    m_run.pitch_and_family = family ? measured_pitch_and_family(*family) : BYTE(DEFAULT_PITCH | FF_DONTCARE);
    EndDialog(m_dialog, IDOK);
}

void FontDialog::command(int id, int code)
{
    switch (id) {
    case IDOK:
        ok();
        return;
    case IDCANCEL:
        EndDialog(m_dialog, IDCANCEL);
        return;
    case kFaces:
    case kStyles:
    case kSizes:
        if (code == LBN_SELCHANGE) {
            // A field's id is 16 above its list's, as 1152 is to 1136, so one offset serves all
            // three pairs here and, subtracted, for the fields below; font_ids has to keep it.
            follow_list(item(id + (kFace - kFaces)), item(id));
            update_sample();
        } else if (code == LBN_DBLCLK) {
            ok();
        }
        return;
    case kFace:
    case kStyle:
    case kSize:
        if (code == EN_CHANGE) {
            // While follow_list writes the field this call returns at once, yet the sample is
            // still rebuilt from the new text.
            follow_edit(item(id), item(id - (kFace - kFaces)));
            update_sample();
        }
        return;
    case kStrikeOut:
    case kUnderline:
        if (code == BN_CLICKED)
            update_sample();
        return;
    default:
        return;
    }
}

} // namespace

INT_PTR CALLBACK font_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before init runs, because filling the fields sends EN_CHANGE back into this
        // procedure, which looks the run up here.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        FontDialog(dialog, *reinterpret_cast<FontRun*>(lParam)).init();
        return TRUE;
    }
    auto* run = reinterpret_cast<FontRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Some messages arrive before WM_INITDIALOG, when no run is stored yet.
    if (!run)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        FontDialog(dialog, *run).command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM: {
        auto* drawn = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam != WPARAM(kSample) || !drawn)
            return FALSE;
        FontDialog(dialog, *run).draw_sample(*drawn);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace comdlg
