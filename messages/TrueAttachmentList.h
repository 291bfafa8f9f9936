#pragma once

#include <QString>
#include <QStringList>

// The list of files handed to sending with a message: the attachments,
// then one "CID//" id "///" path entry per embedded picture.

struct TTrueAttachments {
  QStringList Files;    // the entries, in order
  QString Status;       // "2 Attachments, 1 Embedded Image", '' for none
  qint64 TotalSize = 0; // bytes, with WantSize; files that cannot be sized add nothing
};

// Out holds File, its "CID//" form without an id or its "CID//" form with
// MakeImageId (File).
bool InAttachmentList(const QStringList& Out, const QString& File);
// The entries of Attachments not yet listed, then (IncludeEmbedded) those
// of EmbeddedImages as "CID//" entries, with the status line and size.
TTrueAttachments GetTrueAttachmentsList(const QStringList& Attachments, bool IncludeEmbedded, bool WantSize,
                                        const QStringList& EmbeddedImages);
// The status line of those counts ('' when both are 0).
QString AttachmentStatusText(int Attachments, int EmbeddedImages);
