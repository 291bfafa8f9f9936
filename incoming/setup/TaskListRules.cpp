/*
 * Lists the entries of an INI task file in display order and changes single entries in place, with
 * one INI section per entry. Reading loads the file afresh, and the three changing functions all
 * go through ChangeTaskFile, which loads, edits and writes back in one call, so no file state is
 * kept between calls. A std::exception during a change becomes an error box and False, while one
 * raised during reading passes on to the caller. The other functions are plain rules for the
 * texts, the sort order and a free section name.
 */
#include "incoming/setup/TaskListRules.h"

#include <QCollator>

#include <algorithm>
#include <functional>

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/UserMessages.h"

namespace {
const QString kGlobalSettings = QStringLiteral("Global_Settings");
// Inclusive, so a number of 10000 can still be handed out.
constexpr int kMaxTaskNumber = 10000;
constexpr int kTaskImage = 0;

// Returns False in every case, so that a catch block can show the box and give its result in one
// statement.
bool WriteFailed(const std::exception& E) {
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("An error was encountered saving your task settings.\n\n") + QString::fromUtf8(E.what()));
  return false;
}
}  // namespace

// Decides the sort order: these kinds go by DelayHours, the others by DisplayName.
bool IsDelayedMessageList(TTaskListKind Kind) {
  return Kind == TTaskListKind::DelayedWelcome || Kind == TTaskListKind::DelayedResponder ||
         Kind == TTaskListKind::DelayedReminder;
}

// The link texts start out general and a kind replaces only those that differ: FolderTasks
// replaces all five, ResponderRules leaves Run alone and the delayed kinds keep them all. The
// switch has no default, so a value outside the enum comes back with an empty caption, heading,
// note and help topic.
TTaskListTexts TaskListTextsOf(TTaskListKind Kind) {
  TTaskListTexts t;
  const QString delayedNote = QStringLiteral("NOTE: When a member unsubscribes any remaining messages in the schedule "
                                             "are NOT sent");
  // Each delayed kind fills %1 with its own example, so the three headings differ only in the part
  // in brackets.
  const QString delayedHeading =
      QStringLiteral("Create a message that will be delivered after a specified period (e.g. %1)");
  t.Add = QStringLiteral("Add...");
  t.Clone = QStringLiteral("Clone...");
  t.Edit = QStringLiteral("Edit...");
  t.Delete = QStringLiteral("Delete...");
  t.Run = QStringLiteral("Send to Addresses...");
  switch (Kind) {
    case TTaskListKind::FolderTasks:
      t.Caption = QStringLiteral("Automatic E-mail Address Retrieval Tasks");
      t.Heading = QStringLiteral("Automatically process (add, remove, etc.) the addresses from messages in an Outlook "
                                 "folder");
      t.Note = QStringLiteral("NOTE: Don't use this to process normal mailing list messages (subscribes, unsubscribes, "
                              "etc) as they are handled automatically");
      t.Add = QStringLiteral("Add Task...");
      t.Clone = QStringLiteral("Clone Task...");
      t.Edit = QStringLiteral("Edit Task...");
      t.Delete = QStringLiteral("Delete Task...");
      t.Run = QStringLiteral("Run Task...");
      t.HelpTopic = QStringLiteral("index75.htm");
      break;
    case TTaskListKind::ResponderRules:
      t.Caption = QStringLiteral("Automatic Message Responding Rules");
      t.Heading = QStringLiteral("Automatically send e-mail responses to messages that you have been sent (or received "
                                 "from your web site)");
      t.Note = QStringLiteral("NOTE: Don't use this to send responses when users subscribe or unsubscribe.  The "
                              "Acknowledgement and Welcome messages are available for that");
      t.Add = QStringLiteral("Add Rule...");
      t.Clone = QStringLiteral("Clone Rule...");
      t.Edit = QStringLiteral("Edit Rule...");
      t.Delete = QStringLiteral("Delete Rule...");
      t.HelpTopic = QStringLiteral("index74.htm");
      break;
    case TTaskListKind::DelayedWelcome:
      t.Caption = QStringLiteral("Delayed Welcome Messages");
      t.Heading = delayedHeading.arg(QStringLiteral("one month after subscribing to the mailing list"));
      t.Note = delayedNote;
      t.HelpTopic = QStringLiteral("index20.htm#WelcomeMessages");
      break;
    case TTaskListKind::DelayedResponder:
      t.Caption = QStringLiteral("Delayed Automatic Responder Messages");
      t.Heading = delayedHeading.arg(QStringLiteral("one month after their first auto-response"));
      t.Note = delayedNote;
      t.HelpTopic = QStringLiteral("index74.htm");
      break;
    case TTaskListKind::DelayedReminder:
      t.Caption = QStringLiteral("Delayed Reminder Messages");
      t.Heading = delayedHeading.arg(QStringLiteral("one week after the initial reminder"));
      t.Note = delayedNote;
      t.HelpTopic = QStringLiteral("index20.htm#ReminderMessages");
      break;
  }
  return t;
}

void SortTaskListEntries(std::vector<TTaskListEntry>& Entries, TTaskListKind Kind) {
  if (IsDelayedMessageList(Kind)) {
    // Stable, so equal delays keep their order: 48, 24, 24 becomes 24, 24, 48 with the two 24s as
    // they stood before.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TTaskListEntry& A, const TTaskListEntry& B) { return A.DelayHours < B.DelayHours; });
    return;
  }
  // A default QCollator follows the current locale, so the same file can be listed in another
  // order on another machine.
  const QCollator collator;
  std::stable_sort(Entries.begin(), Entries.end(), [&](const TTaskListEntry& A, const TTaskListEntry& B) {
    return collator.compare(A.DisplayName, B.DisplayName) < 0;
  });
}

std::vector<TTaskListEntry> ReadTaskListEntries(const QString& FileName, TTaskListKind Kind) {
  TMemIniFile ini(FileName);
  std::vector<TTaskListEntry> entries;
  for (const QString& section : ini.ReadSections()) {
    if (section.compare(kGlobalSettings, Qt::CaseInsensitive) == 0) continue;
    TTaskListEntry e;
    e.Section = section;
    e.DisplayName = ini.ReadString(section, QStringLiteral("DisplayName"), section);
    e.DisplayImage = ReadIniInteger(ini, section, QStringLiteral("DisplayImage"), kTaskImage);
    e.Active = ReadIniBool(ini, section, QStringLiteral("Active"), false);
    e.DelayHours = ReadIniInteger(ini, section, QStringLiteral("DelayHours"), 0);
    entries.push_back(e);
  }
  SortTaskListEntries(entries, Kind);
  return entries;
}

// Starting at the count + 1 means that gaps are not filled. With Task_1 and Task_3 present and an
// empty BaseName, n starts at 3, Task_3 is taken and the result is Task_4; Task_2 stays unused. A
// caller must be ready for the empty result, which also comes when there are already 10000
// sections.
QString NewTaskSectionName(const QStringList& Sections, const QString& BaseName) {
  const QString base = BaseName.isEmpty() ? QStringLiteral("Task") : BaseName;
  for (int n = int(Sections.size()) + 1; n <= kMaxTaskNumber; ++n) {
    const QString name = QStringLiteral("%1_%2").arg(base).arg(n);
    // Compared without case, so an existing "task_3" blocks "Task_3".
    if (!Sections.contains(name, Qt::CaseInsensitive)) return name;
  }
  return QString();
}

namespace {
// Loads FileName, lets Change edit it and writes it back; False after an error box.
bool ChangeTaskFile(const QString& FileName, const std::function<void(TMemIniFile&)>& Change) {
  // UpdateFile is reached only when loading and Change both went through. An exception from any of
  // the three steps ends in the same error box.
  try {
    TMemIniFile ini(FileName);
    Change(ini);
    ini.UpdateFile();
    return true;
  } catch (const std::exception& E) {
    return WriteFailed(E);
  }
}
}  // namespace

bool DeleteTaskEntry(const QString& FileName, const QString& Section) {
  return ChangeTaskFile(FileName, [&](TMemIniFile& Ini) { Ini.EraseSection(Section); });
}

// Only the shown name changes. The section name, by which the other functions find the entry,
// stays as it is.
bool RenameTaskEntry(const QString& FileName, const QString& Section, const QString& DisplayName) {
  return ChangeTaskFile(FileName,
                        [&](TMemIniFile& Ini) { Ini.WriteString(Section, QStringLiteral("DisplayName"), DisplayName); });
}

bool WriteTaskActiveFlags(const QString& FileName, const std::vector<TTaskListEntry>& Entries) {
  return ChangeTaskFile(FileName, [&](TMemIniFile& Ini) {
    // Entries may be older than the file. Without the check, writing the flag of a section deleted
    // in the meantime could bring it back with nothing but Active in it.
    for (const TTaskListEntry& e : Entries)
      if (Ini.SectionExists(e.Section)) WriteIniBool(Ini, e.Section, QStringLiteral("Active"), e.Active);
  });
}
