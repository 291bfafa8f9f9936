#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The files of the web-form wizard: the styles beside the program, the
// saved form with its style sheet, the preview page.

// The "Styles/" folder beside the program (with a trailing "/").
QString WebFormStylesFolder();
// The base names of the "*.css" files of Folder, sorted; empty when none.
QStringList ListWebFormStyles(const QString& Folder);
// The style file of Name in Folder; '' unless Name is a plain base name of
// a file there.
QString WebFormStyleFile(const QString& Folder, const QString& Name);

// Saves the form as HtmlFile: StyleFile (when given) is copied beside it as
// "Styles.css", then the page made by MakeHtml (told whether the copy
// succeeded) is written. Each file is written to a temporary file and
// renamed, so a failed save leaves no half-written file. False when the
// page cannot be written.
bool SaveWebFormFiles(const QString& HtmlFile, const QString& StyleFile,
                      const std::function<QString(bool StyleCopied)>& MakeHtml);
// Writes Html to a fresh file created exclusively in the user's temporary
// folder; its name, '' on failure.
QString WriteWebFormPreviewFile(const QString& Html);
