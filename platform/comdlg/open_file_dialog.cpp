// GetOpenFileNameA: where the dialog starts, and what it hands back.
#include "comdlg/open_file_dialog.h"

#include "comdlg/comdlg_error.h"
#include "comdlg/open_file_result.h"
#include "comdlg/typed_name.h"

#include <unistd.h>

#include <cstring>

namespace comdlg {

namespace {

std::string current_folder()
{
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
        return "/";
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

bool readable(const std::string& folder)
{
    return access(folder.c_str(), R_OK | X_OK) == 0 && is_folder(folder);
}

// The folder that names without one of their own are read against:
// lpstrInitialDir when it is a folder, else the current one.
std::string base_folder(const OPENFILENAMEA& ofn, const std::string& current)
{
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
        TypedName initial = read_typed_name(ofn.lpstrInitialDir, current);
        std::string folder = initial.kind == TypedName::Kind::File ? initial.path : initial.folder;
        if (readable(folder))
            return folder;
    }
    return current;
}

// The start: the initial name's folder when it has one that can be read,
// and the name (or pattern) for the name field.
void prepare(const OPENFILENAMEA& ofn, OpenFileRun& run)
{
    run.ofn = &ofn;
    run.types = read_file_types(ofn.lpstrFilter);
    if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= run.types.size())
        run.type_index = ofn.nFilterIndex - 1;
    run.patterns = FilePatterns(run.types.empty() ? "*.*" : run.types[run.type_index].patterns);
    run.read_only = (ofn.Flags & OFN_READONLY) != 0;

    std::string current = current_folder();
    std::string base = base_folder(ofn, current);
    std::string initial(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    TypedName typed = read_typed_name(initial, base);
    run.folder = readable(typed.folder) ? typed.folder : base;
    if (!readable(run.folder))
        run.folder = readable(current) ? current : "/";
    switch (typed.kind) {
    case TypedName::Kind::Pattern:
        run.patterns = FilePatterns(typed.name);
        run.name = typed.name;
        break;
    case TypedName::Kind::File:
        run.name = typed.name;
        break;
    case TypedName::Kind::Empty:
    case TypedName::Kind::Folder:
        run.name = run.patterns.text();
        break;
    }
}

} // namespace

} // namespace comdlg

using namespace comdlg;

QAPI BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn)
{
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        set_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        set_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    set_error(0);
    OpenFileRun run;
    prepare(*ofn, run);
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &open_file_template(), ofn->hwndOwner, open_file_proc,
                                             reinterpret_cast<LPARAM>(&run));
    if (result < 0) {
        set_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (result != IDOK)
        return FALSE;
    if (!store_chosen_file(*ofn, run.chosen)) {
        set_error(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    if (!run.types.empty())
        ofn->nFilterIndex = DWORD(run.type_index + 1);
    if (run.read_only)
        ofn->Flags |= OFN_READONLY;
    else
        ofn->Flags &= ~DWORD(OFN_READONLY);
    if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
        std::string folder = parent_folder(run.chosen);
        // Not being able to go there takes nothing from the choice.
        if (chdir(folder.c_str()) != 0)
            return TRUE;
    }
    return TRUE;
}
