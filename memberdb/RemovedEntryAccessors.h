#pragma once

#include <QString>
#include <QStringList>

#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// The current record of the removed-members table tblRemoved. Its memo
// AddressFields holds the postal record's line form and then the custom
// fields as "Name=Value" lines; its memo Notes holds the groups text and then
// the notes. Setters write into the record the caller edits or appends.

TSmtpAddress GetRemovedEntryAddress(TdmML& DM);
void SetRemovedEntryAddress(TdmML& DM, const TSmtpAddress& Address);
// AddressLine, then the custom-field lines, one per line.
void SetRemovedAddressFields(TdmML& DM, const QString& AddressLine, const QStringList& CustomFields);
// The postal record of the first line (empty for an empty memo) and the
// lines after it as the custom fields.
TQVTAddress GetRemovedAddressRecord(TdmML& DM, QStringList& CustomFields);
// The postal card of that record (no indent, no name), then the custom-field lines.
QString GetRemovedAddressText(TdmML& DM);
// Groups, then the notes on the following lines (Groups alone without notes).
void SetRemovedGroupsAndNotes(TdmML& DM, const QString& Groups, const QString& Notes);
// The first line of Notes and the rest.
void GetRemovedEntryGroupsAndNotes(TdmML& DM, QString& Groups, QString& Notes);
// -9 when WasBounce is empty, 9 when True, -1 when False.
int GetRemovedEntryKind(TdmML& DM);
// WasBounce True for 9, False for -1; any other kind leaves it.
void SetRemovedEntryKind(TdmML& DM, int Kind);
