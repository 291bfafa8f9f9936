/*
 * Sorts a file by its extension alone, builds the filter strings of the open and save dialogs, and
 * names the rich text file a converted Word document goes into. Nothing here opens a file or looks
 * at its content.
 */
#include "importexport/letters/LetterOpenRules.h"

#include "foundation/FileNames.h"

namespace {

// Shared by the kind test and the open filter, so an extension added here reaches both. It has no
// closing ';': the kind test appends one, the filter uses the list as it is.
const QString kRecipientLists =
    QStringLiteral("*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript");

}  // namespace

TLetterFileKind LetterFileKind(const QString& FileName) {
  if (FileExtInList(FileName, kRecipientLists + u';')) return TLetterFileKind::RecipientList;
  if (FileExtInList(FileName, QStringLiteral("*.doc;*.docx;"))) return TLetterFileKind::WordDocument;
  if (FileExtInList(FileName, QStringLiteral("*.qvt;*.xmsg;"))) return TLetterFileKind::MessageFile;
  // Any other extension, or none, ends here: "l.rtf" and "noext" alike.
  return TLetterFileKind::Document;
}

QString LetterOpenFilter() {
  return QStringLiteral("All Supported Formats|*.rtf;*.doc;*.docx;*.html;*.htm;*.mht;*.txt;*.msg|"
                        "Recipient Lists (*.xls, *.xlsx, *.csv, *.mdb)|") +
         kRecipientLists +
         QStringLiteral("|Rich Text Files (*.rtf)|*.rtf|Word Documents (*.doc, *.docx)|*.doc;*.docx|"
                        "HTML Files (*.html, *.mht)|*.html;*.htm;*.mht|Text Files (*.txt)|*.txt|"
                        "Quorvant Messages (*.qvt)|*.qvt|Outlook Messages (*.msg)|*.msg|All Files (*.*)|*.*");
}

QString LetterSaveFilter() {
  return QStringLiteral("Rich Text File (*.rtf)|*.rtf|HTML File (*.html)|*.html|Text File (*.txt)|*.txt");
}

QString WordConversionFileName(const QString& Folder, int Number) {
  QString folder = Folder;
  // An empty folder stays empty, since a lone '/' would turn the bare name into a path at the
  // root.
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("~Doc2RTF_%1.rtf").arg(Number);
}
