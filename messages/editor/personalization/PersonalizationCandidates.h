#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The categories and field entries of the "Insert Personalization Field"
// dialog, and what its OK accepts.

// One field the dialog offers.
struct TPersonalizationCandidate {
  enum TSource { Member, Custom, Available, Column };
  QString Caption;
  QString Placeholder;
  QString FieldName;  // the name the categories know it by (members and computed fields)
  TSource Source = Member;
  int Image = 9999;  // none
  // "caption~placeholder~image", the list entry's text.
  QString EntryText() const;
};

// What the dialog is opened with.
struct TPersonalizationFieldsInput {
  quint8 Groups = 0;
  QStringList List;          // available fields (16) or file columns (32)
  QStringList CustomFields;  // the database's custom field names
  bool NonEnglish = false;
};

// The categories offered, in order.
QStringList PersonalizationFieldCategories(const TPersonalizationFieldsInput& Input);
// The entries of Category in their order ("All Personalization Fields":
// every candidate, sorted by caption).
std::vector<TPersonalizationCandidate> PersonalizationFieldCandidates(const TPersonalizationFieldsInput& Input,
                                                                      const QString& Category);

// The extra panel that an entry shows.
enum class TFieldExtraPanel { None, DateAdjustment, File, Group };
TFieldExtraPanel ExtraPanelOf(const TPersonalizationCandidate& Candidate);
// The read-from-file and group-join-date entries.
bool IsReadFromFileCandidate(const TPersonalizationCandidate& Candidate);
bool IsGroupJoinDateCandidate(const TPersonalizationCandidate& Candidate);

// The state of the dialog at OK.
struct TFieldDialogChoice {
  bool HasField = false;
  TFieldExtraPanel Panel = TFieldExtraPanel::None;
  QString FileName;  // the file panel's
  QString Group;     // the group panel's
};
// The message that keeps the dialog open, '' when OK may close it. A file
// outside Folders (the message and settings folders) is refused.
QString FieldDialogOkError(const TFieldDialogChoice& Choice, const QStringList& Folders = {});
