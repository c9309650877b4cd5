// The open-file dialog's procedure: keeping the lists in step with the
// folder and the type, and reading what the user typed or picked.
#include "comdlg/dialog_message.h"
#include "comdlg/folder_listing.h"
#include "comdlg/open_file_dialog.h"
#include "comdlg/path_label.h"
#include "comdlg/typed_name.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace comdlg {

namespace {

using namespace open_file_ids;

constexpr char kUp[] = "..";

// The buffer has one character more than LB_GETTEXTLEN reports, for the terminator that LB_GETTEXT
// writes. A bad index gives an empty string.
std::string item_text(HWND list, LRESULT index)
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR)
        return {};
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string window_text(HWND window)
{
    std::string text(size_t(GetWindowTextLengthA(window)) + 1, '\0');
    GetWindowTextA(window, text.data(), int(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Redrawing is off while the items go in, so the list repaints once at the end. The items keep the
// order they are added in, which puts ".." on top.
void fill_list(HWND list, const std::vector<std::string>& items, bool with_up)
{
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (with_up)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kUp));
    for (const std::string& item : items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// True for anything stat can reach, a folder included, and links are followed.
bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Holds no state of its own: open_file_proc builds a new one for each message it handles. Whatever
// must last from one message to the next belongs in OpenFileRun, since a plain field added here
// would be lost.
class OpenFileDialog {
public:
    OpenFileDialog(HWND dialog, OpenFileRun& run)
        : m_dialog(dialog)
        , m_run(run)
    {
    }

    void init();
    void command(int id, int code);

private:
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    void set_name(const std::string& text);
    void focus_name();
    bool show_folder(const std::string& folder);
    void enter_folder(const std::string& name);
    void choose_type();
    void ok();
    void accept(const std::string& text);
    void accept_file(std::string path, const std::string& name);

    HWND m_dialog;
    OpenFileRun& m_run;
};

void OpenFileDialog::init()
{
    const OPENFILENAMEA& ofn = *m_run.ofn;
    SetWindowTextA(m_dialog, ofn.lpstrTitle && *ofn.lpstrTitle ? ofn.lpstrTitle : "Open");
    HWND types = item(kTypes);
    for (const FileType& type : m_run.types)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so choose_type does not run here and a pattern taken
    // from the initial name survives.
    if (!m_run.types.empty())
        SendMessageA(types, CB_SETCURSEL, WPARAM(m_run.type_index), 0);
    CheckDlgButton(m_dialog, kReadOnly, m_run.read_only ? BST_CHECKED : BST_UNCHECKED);
    if (ofn.Flags & OFN_HIDEREADONLY)
        ShowWindow(item(kReadOnly), SW_HIDE);
    // If the folder cannot be listed the user is told and the dialog still opens, with empty
    // lists.
    show_folder(m_run.folder);
    set_name(m_run.name);
}

void OpenFileDialog::set_name(const std::string& text)
{
    SetDlgItemTextA(m_dialog, kName, text.c_str());
    SendDlgItemMessageA(m_dialog, kName, EM_SETSEL, 0, -1);
}

void OpenFileDialog::focus_name()
{
    // WM_NEXTDLGCTL, unlike a bare SetFocus, lets the dialog manager keep the default button's
    // state right. TRUE says that wParam is a window handle.
    SendMessageA(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(kName)), TRUE);
    SendDlgItemMessageA(m_dialog, kName, EM_SETSEL, 0, -1);
}

// Lists the folder with m_run.patterns, so callers set the patterns first. The listing goes into a
// local, and the run's folder, both lists and the label change only once it has succeeded; on
// failure they all still show the old folder.
bool OpenFileDialog::show_folder(const std::string& folder)
{
    FolderListing listing;
    if (!list_folder(folder, m_run.patterns, listing)) {
        tell_user(m_dialog, folder + "\nThis folder cannot be opened: " + std::strerror(errno) + ".");
        return false;
    }
    m_run.folder = folder;
    fill_list(item(kFiles), listing.files, false);
    fill_list(item(kFolders), listing.folders, folder != "/");
    set_path_label(item(kPath), folder);
    return true;
}

void OpenFileDialog::enter_folder(const std::string& name)
{
    // At the root the prefix is empty, so "usr" gives "/usr" and not "//usr"; from "/usr", "lib"
    // gives "/usr/lib".
    std::string target = name == kUp ? parent_folder(m_run.folder)
                                     : normal_path((m_run.folder == "/" ? "" : m_run.folder) + "/" + name);
    if (show_folder(target))
        set_name(m_run.patterns.text());
}

void OpenFileDialog::choose_type()
{
    LRESULT index = SendDlgItemMessageA(m_dialog, kTypes, CB_GETCURSEL, 0, 0);
    // CB_ERR is negative and ends here. The combo box is not sorted, so its index is also the
    // index into m_run.types.
    if (index < 0 || size_t(index) >= m_run.types.size())
        return;
    m_run.type_index = size_t(index);
    m_run.patterns = FilePatterns(m_run.types[m_run.type_index].patterns);
    show_folder(m_run.folder);
    set_name(m_run.patterns.text());
}

void OpenFileDialog::ok()
{
    // Enter on a folder goes into it; anywhere else it takes the name.
    HWND folders = item(kFolders);
    // The default button sends IDOK whatever has the focus, so the focus tells which of the two
    // was meant. With no folder selected the name field is read after all.
    if (GetFocus() == folders) {
        LRESULT index = SendMessageA(folders, LB_GETCURSEL, 0, 0);
        if (index != LB_ERR) {
            enter_folder(item_text(folders, index));
            return;
        }
    }
    accept(window_text(item(kName)));
}

// The one way in for typed text and for a double-clicked file. Only the File case can close the
// dialog; the others change what is listed or do nothing.
void OpenFileDialog::accept(const std::string& text)
{
    TypedName typed = read_typed_name(text, m_run.folder);
    switch (typed.kind) {
    case TypedName::Kind::Empty:
        return;
    case TypedName::Kind::Pattern: {
        // show_folder reads the patterns from the run, so the new ones go in before the call. The
        // copy brings the old ones back on failure, so that they still match the files on show.
        FilePatterns previous = m_run.patterns;
        m_run.patterns = FilePatterns(typed.name);
        if (!show_folder(typed.folder)) {
            m_run.patterns = previous;
            focus_name();
            return;
        }
        set_name(m_run.patterns.text());
        focus_name();
        return;
    }
    case TypedName::Kind::Folder:
        // On failure the typed text is left in the field and selected, ready to be corrected.
        if (show_folder(typed.folder))
            set_name(m_run.patterns.text());
        focus_name();
        return;
    case TypedName::Kind::File:
        accept_file(typed.path, typed.name);
        return;
    }
}

// Takes the path by value because the default extension may be added to it. A failed check leaves
// the dialog open with the name selected.
void OpenFileDialog::accept_file(std::string path, const std::string& name)
{
    const OPENFILENAMEA& ofn = *m_run.ofn;
    // With lpstrDefExt "txt", "/tmp/notes" becomes "/tmp/notes.txt"; "notes.md" and "notes."
    // already have a dot and stay as they are.
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && name.find('.') == std::string::npos)
        path += std::string(".") + ofn.lpstrDefExt;
    std::string folder = parent_folder(path);
    // OFN_FILEMUSTEXIST asks for the folder too, so a missing folder is reported as such and not
    // as a missing file.
    if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !is_folder(folder)) {
        tell_user(m_dialog, folder + "\nThis folder does not exist.\nCheck that the path is right.");
        focus_name();
        return;
    }
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && !exists(path)) {
        tell_user(m_dialog, name + "\nThis file does not exist.\nCheck that the name is right.");
        focus_name();
        return;
    }
    // GetOpenFileNameA reads both values from the run once the dialog has ended with IDOK, so they
    // are set before EndDialog.
    m_run.chosen = path;
    m_run.read_only = IsDlgButtonChecked(m_dialog, kReadOnly) == BST_CHECKED;
    EndDialog(m_dialog, IDOK);
}

void OpenFileDialog::command(int id, int code)
{
    switch (id) {
    case IDOK:
        ok();
        return;
    case IDCANCEL:
        EndDialog(m_dialog, IDCANCEL);
        return;
    // One click only copies the file's name into the field; a double click also accepts it, just
    // as if it had been typed.
    case kFiles: {
        HWND files = item(kFiles);
        LRESULT index = SendMessageA(files, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR)
            return;
        if (code == LBN_SELCHANGE) {
            SetDlgItemTextA(m_dialog, kName, item_text(files, index).c_str());
        } else if (code == LBN_DBLCLK) {
            std::string name = item_text(files, index);
            SetDlgItemTextA(m_dialog, kName, name.c_str());
            accept(name);
        }
        return;
    }
    case kFolders:
        if (code == LBN_DBLCLK) {
            HWND folders = item(kFolders);
            LRESULT index = SendMessageA(folders, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR)
                enter_folder(item_text(folders, index));
        }
        return;
    case kTypes:
        if (code == CBN_SELCHANGE)
            choose_type();
        return;
    default:
        return;
    }
}

} // namespace

// The run's address arrives with WM_INITDIALOG and is kept in DWLP_USER for later messages. The
// run must outlive the dialog, which holds because GetOpenFileNameA keeps it on its stack during
// the modal call.
INT_PTR CALLBACK open_file_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<OpenFileRun*>(lParam);
        // Stored before init, because filling the controls can send WM_COMMAND back to this
        // procedure.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        OpenFileDialog(dialog, *run).init();
        return TRUE;
    }
    // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT; those get the default
    // handling.
    auto* run = reinterpret_cast<OpenFileRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_COMMAND && run) {
        OpenFileDialog(dialog, *run).command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace comdlg
