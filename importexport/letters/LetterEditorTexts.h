#pragma once

#include <QString>

// The letter and label editor's status texts.

// "Approx. %s Recipients" (Estimated) or "%s Recipients", then " (1 page)"
// or " (%s pages)"; counts with thousands separators.
QString LetterCountStatus(qint64 Count, bool Estimated, qint64 Pages);
// Pages of a run: labels, the count over the labels per sheet rounded up;
// letters, the document's pages times the count.
qint64 LetterPageEstimate(bool Labels, qint64 Count, int LabelsPerSheet, int DocumentPages);
// "Page %s of %s, Line %s" in letter mode, "Line %s" in label mode (one-based).
QString LetterCaretStatus(bool Labels, int Page, int Pages, int Line);
// The auto-load switch's caption and the message that tells its new state.
QString AutoLoadTemplateCaption(bool AutoLoad);
QString AutoLoadTemplateMessage(bool AutoLoad);
