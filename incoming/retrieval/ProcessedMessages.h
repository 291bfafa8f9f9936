#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The unique IDs (UIDL) of an account's messages that were processed and
// marked for deletion but whose deletion the server has not confirmed yet (a
// session that dropped before QUIT keeps them). A message with such an ID is
// deleted at the next check without being processed again. Kept in a text
// file of the settings folder, one ID a line.
class TProcessedMessages {
public:
  explicit TProcessedMessages(QString FileName);

  // "ProcessedMessages_" + the account ID + ".txt" in the settings folder.
  static QString FileNameForAccount(int AccountID);

  // Reads the file (a missing file is empty).
  void Load();
  bool Contains(const QByteArray& ID) const { return fIDs.contains(ID); }
  // Records an ID and saves at once; false when the file could not be written.
  bool Add(const QByteArray& ID);
  // Forgets the IDs (deletion confirmed or message gone) and saves.
  bool Remove(const QSet<QByteArray>& IDs);
  // Keeps only the IDs still on the server and saves when that changed.
  bool KeepOnly(const QSet<QByteArray>& OnServer);
  int Count() const { return int(fIDs.size()); }

private:
  bool Save();

  QString fFileName;
  QSet<QByteArray> fIDs;
};
