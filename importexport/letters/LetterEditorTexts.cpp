/*
 * Builds the editor's status and message texts and estimates how many pages a run will take. The
 * estimate can be passed on as the page count of the recipient status.
 */
#include "importexport/letters/LetterEditorTexts.h"

#include "foundation/NumberRoutines.h"

QString LetterCountStatus(qint64 Count, bool Estimated, qint64 Pages) {
  QString s = (Estimated ? QStringLiteral("Approx. %1 Recipients") : QStringLiteral("%1 Recipients")).arg(IntToStrSep(Count));
  // Only exactly one page takes the singular; zero reads "(0 pages)".
  s += Pages == 1 ? QStringLiteral(" (1 page)") : QStringLiteral(" (%1 pages)").arg(IntToStrSep(Pages));
  return s;
}

qint64 LetterPageEstimate(bool Labels, qint64 Count, int LabelsPerSheet, int DocumentPages) {
  if (Count <= 0) return 0;
  // Rounds up: 15 recipients on 14-label sheets give (15 + 13) / 14 = 2 sheets, 14 give 27 / 14 =
  // 1.
  if (Labels) return LabelsPerSheet > 0 ? (Count + LabelsPerSheet - 1) / LabelsPerSheet : 0;
  // A document counts as one page at least, and the product is formed in 64 bits.
  return qint64(std::max(1, DocumentPages)) * Count;
}

QString LetterCaretStatus(bool Labels, int Page, int Pages, int Line) {
  if (Labels) return QStringLiteral("Line %1").arg(Line);
  return QStringLiteral("Page %1 of %2, Line %3").arg(Page).arg(Pages).arg(Line);
}

QString AutoLoadTemplateCaption(bool AutoLoad) {
  return AutoLoad ? QStringLiteral("Auto-Load Template: Always") : QStringLiteral("Auto-Load Template: Never");
}

QString AutoLoadTemplateMessage(bool AutoLoad) {
  return AutoLoad ? QStringLiteral("Auto-Load Template: Always\r\n\r\nYour default template will now be automatically "
                                   "loaded when you create letters.")
                  : QStringLiteral("Auto-Load Template: Never\r\n\r\nYour default template will never be loaded when "
                                   "you create letters. You can load it manually from the File menu.");
}
