// ChooseFontA: the font the dialog starts from, and what it hands back.
#include "comdlg/font_dialog.h"

#include "comdlg/comdlg_error.h"

namespace comdlg {

namespace {

// Checks the caller's structure, runs the modal dialog on a FontRun in ChooseFontA's own frame,
// and writes the choice back only after OK. starting_choice passes either the caller's font or a
// default one through the same measuring, so the dialog opens with a face that is really drawn.
FontChoice starting_choice(const CHOOSEFONTA& chooser, int dpi)
{
    if ((chooser.Flags & CF_INITTOLOGFONTSTRUCT) && chooser.lpLogFont)
        return choice_from_logfont(*chooser.lpLogFont, dpi);
    // The default face, regular, at ten points.
    LOGFONTA plain {};
    plain.lfHeight = height_for(100, dpi);
    plain.lfWeight = FW_NORMAL;
    return choice_from_logfont(plain, dpi);
}

WORD font_type(const FontChoice& choice)
{
    WORD type = SCREEN_FONTTYPE;
    type |= choice.bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
    if (choice.italic)
        type |= ITALIC_FONTTYPE;
    return type;
}

} // namespace

} // namespace comdlg

using namespace comdlg;

QAPI BOOL ChooseFontA(LPCHOOSEFONTA chooser)
{
    if (!chooser || chooser->lStructSize != sizeof(CHOOSEFONTA)) {
        set_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!chooser->lpLogFont) {
        set_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    FontRun run;
    run.chooser = chooser;
    if (chooser->Flags & CF_SCREENFONTS)
        run.families = installed_families();
    // Without CF_SCREENFONTS no families are read, so that request ends here too.
    if (run.families.empty()) {
        set_error(CFERR_NOFONTS);
        return FALSE;
    }
    // Cleared before the dialog runs, so that after FALSE a caller can tell a cancel, 0, from a
    // failure.
    set_error(0);
    run.dpi = screen_dpi();
    run.start = starting_choice(*chooser, run.dpi);
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &font_template(), chooser->hwndOwner, font_proc,
                                             reinterpret_cast<LPARAM>(&run));
    // The procedure leaves its last sample font in the run; it is deleted here whatever the
    // result, once the dialog that drew with it is gone.
    if (run.sample_font)
        DeleteObject(run.sample_font);
    if (result < 0) {
        set_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (result != IDOK)
        return FALSE;
    *chooser->lpLogFont = logfont_for(run.chosen, run.pitch_and_family, run.dpi);
    chooser->iPointSize = run.chosen.tenths;
    chooser->nFontType = font_type(run.chosen);
    return TRUE;
}
