#pragma once

#include <QString>

// A folder of the desktop mail client, named by its kind code, its path
// (segments joined by "//"; "Inbox" and "Outlook Contacts" name the default
// folders) and its entry ID. Stored everywhere in its text form
// "OL:" + EntryID + "~" + kind + "~" + Path.
struct TOutlookFolder {
  int FolderType = -1;  // kind code; -1 none recorded
  QString Path;
  QString EntryID;

  // Path set, no entry ID, no kind.
  void Init(const QString& NewPath);
  void Clear() { Init(QString()); }
  bool IsEmpty() const { return Path.isEmpty() && EntryID.isEmpty(); }
  bool IsInbox() const { return Path == u"Inbox"; }
  bool IsOutlookContacts() const { return Path == u"Outlook Contacts"; }
  // FolderType when recorded, else 8 for the Inbox, 2 for a contacts path, else 11.
  int GetFolderType() const;
  // The path with "//" shown as "\", or the entry ID when there is no path.
  QString GetDisplayName() const;
  // '' for an empty folder, else the "OL:" text form.
  QString ToString() const;
  // Parses the "OL:" form, "Inbox", "Outlook Contacts", a plain path or the
  // older "path (EID: id)" form.
  void FromString(const QString& Text);
  // Both Inbox; else equal entry IDs when A has one; else equal paths.
  static bool SameAs(const TOutlookFolder& A, const TOutlookFolder& B);
};

TOutlookFolder StrToOutlookFolder(const QString& Text);
