#pragma once

#include <QString>

// Computed personalization fields that read outside data.

// The contents of the file named after "%Read_From_File:" (blanks and "%"
// stripped); for an HTML merge a file that is not ".htm" or ".html" has its
// lines escaped and joined with "<BR>". Only a file that personalization may
// read (IsPersonalizationFileAllowed) of at most kMaxPersonalizationFileBytes;
// '' for any other file (one debug line) and on any error.
QString ReadFromFileField(const QString& Placeholder, bool IsHTML);
// The date on which the member on which the member table stands joined the
// group named after "%Group_Join_Date:", in the message's date format
// without its time; '' when it is not in the group or on any error.
QString GroupJoinDateField(const QString& Placeholder, const QString& DateFormat, const QString& DateCurrentYear);
