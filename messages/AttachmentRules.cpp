/*
 * Works out rows, height, menu state and the look of an entry from plain values, keeping no state
 * between calls. The height builds on the clamped row count, and only AttachmentLook reads the
 * disk.
 */
#include "messages/AttachmentRules.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "foundation/FileNames.h"
#include "foundation/FileSizeTexts.h"
#include "foundation/MailRoutines.h"

bool AttachmentListContains(const QStringList& Entries, const QString& Entry) {
  return Entries.contains(Entry, Qt::CaseSensitive);
}

QStringList AttachmentMemoLines(const QString& Text) {
  QStringList lines;
  // Trimming serves only the test for blankness; a line that is kept retains its leading and
  // trailing blanks.
  for (const QString& line : Text.split(QRegularExpression(QStringLiteral("\r?\n"))))
    if (!line.trimmed().isEmpty()) lines << line;
  return lines;
}

int AttachmentRows(int Count) { return std::clamp(Count, 1, 3); }

int AttachmentListHeight(int Count, int ItemHeight, int Margins, bool Bordered) {
  // Five entries of height 18 with margins of 2 and a border give 3 * 18 + 2 + 4 = 60.
  return AttachmentRows(Count) * ItemHeight + Margins + (Bordered ? 4 : 0);
}

TAttachmentMenuState AttachmentMenuState(int Count, bool HasSelection, bool ReadOnly) {
  TAttachmentMenuState state;
  state.SelectAllVisible = state.DisplayAllVisible = Count > 1;
  state.RemoveEnabled = state.DisplayEnabled = HasSelection;
  state.AddVisible = state.RemoveVisible = !ReadOnly;
  return state;
}

TAttachmentLook AttachmentLook(const QString& Entry, bool HasShellIcon) {
  TAttachmentLook look;
  bool embedded = false;
  QString contentId;
  ParseAddressWithId(Entry, look.Path, embedded, contentId);
  const QFileInfo info(look.Path);
  // A folder or an empty path fails this test and takes the else branch, where no size is shown.
  if (!look.Path.isEmpty() && info.isFile()) {
    look.Text = ExtractFileName(look.Path);
    look.Suffix = " (" + FormatByteCount(info.size(), 1) + ")";
    look.Icon = embedded ? TAttachmentIcon::Embedded
                : HasShellIcon ? TAttachmentIcon::ShellIcon
                               : TAttachmentIcon::GenericFile;
  } else {
    look.Text = look.Path;
    // A path with personalization fields is never marked Missing, so it is not drawn bold italic.
    look.Icon = HasPersonalizationFields(look.Path) ? TAttachmentIcon::Personalized : TAttachmentIcon::Missing;
    look.BoldItalic = look.Icon == TAttachmentIcon::Missing;
  }
  return look;
}
