// N_("...") marks words a player reads: it is the text itself, and
// xgettext collects every marked text into the translators' template
// (po/joyfulday.pot), from which each language's PO file is made. Where the
// words are drawn (the asset generator's pictures, the page's views), the
// marked English text is the key its translation is found under.
#pragma once

#define N_(text) text
