#include "document/RtfDestinations.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted, so that a word is found by binary search. Groups that hold text a reader without their feature
// should show are not here: field results, shape results, list and paragraph-number texts, object
// results.
// clang-format off
constexpr std::string_view kDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn", "atnid", "atnparent",
    "atnref", "atntime", "atrfend", "atrfstart", "author", "background", "bkmkend", "bkmkstart", "blipuid",
    "buptim", "category", "colorschememapping", "colortbl", "comment", "company", "creatim", "datafield",
    "datastore", "defchp", "defpap", "do", "doccomm", "docvar", "dptxbxtext", "ebcend", "ebcstart",
    "factoidname", "falt", "fchars", "ffdeftext", "ffentrymcr", "ffexitmcr", "ffformat", "ffhelptext", "ffl",
    "ffname", "ffstattext", "file", "filetbl", "fldinst", "fldtype", "fname", "fontemb", "fontfile",
    "fonttbl", "footer", "footerf", "footerl", "footerr", "footnote", "formfield", "ftncn", "ftnsep",
    "ftnsepc", "generator", "gridtbl", "header", "headerf", "headerl", "headerr", "hlinkbase", "htmltag",
    "info", "keycode", "keywords", "latentstyles", "lchars", "levelnumbers", "leveltext", "lfolevel",
    "linkval", "list", "listlevel", "listname", "listoverride", "listoverridetable", "listpicture",
    "liststylename", "listtable", "lsdlockedexcept", "mailmerge", "manager", "mhtmltag", "mmath", "mmathPict",
    "mmathPr", "moMath", "moMathPara", "nesttableprops", "nextfile", "nonesttables", "nonshppict", "objalias",
    "objclass", "objdata", "objname", "objsect", "objtime", "oldcprops", "oldpprops", "oldsprops",
    "oldtprops", "oleclsid", "operator", "panose", "password", "passwordhash", "pgdsctbl", "pgp", "pgptbl",
    "picprop", "pict", "pn", "pnseclvl", "pntxta", "pntxtb", "printim", "private", "propname", "protend",
    "protstart", "protusertbl", "pxe", "revtbl", "revtim", "rsidtbl", "rxe", "shpinst", "sn", "sp",
    "staticval", "stylesheet", "subject", "sv", "svb", "tc", "template", "themedata", "title", "txe",
    "userprops", "wgrffmtfilter", "windowcaption", "writereservation", "writereservhash", "xe", "xform",
    "xmlattrname", "xmlattrvalue", "xmlclose", "xmlname", "xmlnstbl", "xmlopen",
};
// clang-format on
static_assert(std::is_sorted(std::begin(kDestinations), std::end(kDestinations)));

} // namespace

bool isRtfDestination(std::string_view word) {
    return std::binary_search(std::begin(kDestinations), std::end(kDestinations), word);
}
