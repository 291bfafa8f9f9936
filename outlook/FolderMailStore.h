#pragma once

#include <QString>

#include <memory>

#include "platform/MailClient.h"

// The mail client kept in a folder tree (the store root):
// - "MailClient.ini" in the root: [MailClient] Version and DefaultStore (the
//   folder name of the default store), DefaultProfile; a section
//   "Profile:<name>" per profile with its password in the protected form
//   (PasswordX); a section "Account:<n>" per account with the fields of
//   TMailAccount.
// - one folder per store in the root, one folder per mail folder below; each
//   holds ".folder" (its entry ID, item type and default-folder kind) and the
//   Maildir folders "cur", "new" and "tmp"; the names "cur", "new" and "tmp"
//   are therefore no folder names.
// - messages are RFC 5322 ".eml" files in "new" (unread) or "cur" (the read
//   flag "S" after ":2,"); contacts and distribution lists (KIND:group) are
//   vCard 4 ".vcf" files in "cur". Every file is written in "tmp", synced and
//   renamed into place.
// - ".entryids" of each folder keeps the entry ID of each item file (by the
//   file's name up to ":2,"); it is replaced atomically.
// Names that reach the disk are plain base names inside their folder (see
// IsPlainStoreName); links are not followed.
// The largest item file (a message or card) the store reads; a larger one
// is an item without fields whose raw text cannot be read.
constexpr qint64 kMaxStoreItemBytes = 64LL * 1024 * 1024;
// The largest ".entryids" record read; a larger one counts as missing.
constexpr qint64 kMaxStoreIndexBytes = 16LL * 1024 * 1024;

class TFolderMailClient : public IMailClient, public std::enable_shared_from_this<TFolderMailClient> {
public:
  // Opens the store root (made when missing). Use std::make_shared.
  explicit TFolderMailClient(const QString& Root);

  QString Version() const override;
  PMailSession GetNameSpace(const QString& Type) override;

  const QString& Root() const { return fRoot; }

  // Setting up a root (raise EError / EMailClientError on failure):
  // a store named Name (the default one when it is the first); with default
  // folders it gets the folders of DefaultMailFolders().
  PMailFolder CreateStore(const QString& Name, bool WithDefaultFolders);
  // A profile; its password is kept only in the protected form.
  void AddProfile(const QString& Name, const QString& Password, bool Default);
  void AddAccount(const TMailAccount& Account);
  void SetVersion(const QString& Version);

private:
  QString fRoot;  // without the trailing "/"
  std::weak_ptr<IMailSession> fSession;
};

// The store of the running program: the root folder given, or "MailStore"
// in the program's configuration folder when it is empty; a root without a
// store gets the default store "Personal Folders" with the default folders.
std::shared_ptr<TFolderMailClient> OpenFolderMailClient(const QString& Root);
