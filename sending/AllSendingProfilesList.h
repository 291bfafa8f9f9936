#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "sending/SendingProfile.h"

class TAllSendingProfilesList;

// Called for each profile read: (list, section number, count, profile).
using TProfileLoadCallback =
    std::function<void(TAllSendingProfilesList* List, int Number, int Count, TSendingProfile& Profile)>;

// Reads every profile section of FileName, leaving out those whose
// effective method is LeaveOut; Strings (when given) gets their combo items.
// False when the file has no readable profile count or cannot be read.
bool LoadProfilesFromIni(const QString& FileName, QStringList* Strings, int LeaveOut,
                         const TProfileLoadCallback& Callback, TAllSendingProfilesList* List);

// Every profile of the profiles file, in file order, for the profile list editor.
class TAllSendingProfilesList {
public:
  TAllSendingProfilesList() = default;
  TAllSendingProfilesList(const TAllSendingProfilesList&) = delete;
  TAllSendingProfilesList& operator=(const TAllSendingProfilesList&) = delete;

  bool LoadFromIni(const QString& FileName);
  // Writes the note, the count and every profile in list order; sections
  // beyond the new count stay but are hidden by it.
  bool SaveToIni(const QString& FileName);
  int Add(const TSendingProfile& Profile);
  // Raises EError "Sending profile index error (<n>)" when out of range.
  TSendingProfile Get(int Index) const;
  void Put(int Index, const TSendingProfile& Profile);
  void Delete(int Index);
  bool MoveUp(int Index);
  bool MoveDown(int Index);
  int Count() const { return int(fItems.size()); }
  void Clear() { fItems.clear(); }
  // Combo items of the listed profiles not of method LeaveOut.
  void GetProfileNames(QStringList& Strings, int LeaveOut) const;

private:
  void CheckIndex(int Index) const;
  std::vector<std::unique_ptr<TSendingProfile>> fItems;
};
