#pragma once

#include <QString>
#include <QStringList>

// Appends to List the files that make up the database in Folder (its
// "qvt_" tables, indexes, BLOB and information files; the send lists of
// sending tasks only WithSendLists) and returns their total size in
// kilobytes; -1 when the folder holds fewer than 13 such files or cannot be
// searched.
int ListDatabaseFiles(QStringList& List, const QString& Folder, bool WithSendLists);
