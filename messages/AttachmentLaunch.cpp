/*
 * Opens message attachments in two phases. Planning examines each path, gives it a verdict and
 * prepares one question for the whole selection, without showing anything. Launching then reports
 * the refused programs, asks the question and hands the remaining files to the shell one after
 * another. Programs are refused outright, while files with risky extensions or script content are
 * opened after a confirmation.
 */
#include "messages/AttachmentLaunch.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/MailRoutines.h"
#include "foundation/ShellRoutines.h"
#include "foundation/UserMessages.h"

namespace {

const QString kDangerousExtensions = QStringLiteral(
    "*.ade,*.adp,*.app,*.asp,*.bas,*.bat,*.cer,*.chm,*.cmd,*.com,*.cpl,*.crt,*.csh,*.exe,*.fxp,*.hlp,*.hta,*.inf,"
    "*.ins,*.isp,*.its,*.js,*.jse,*.ksh,*.lnk,*.mad,*.maf,*.mag,*.mam,*.maq,*.mar,*.mas,*.mat,*.mau,*.mav,*.maw,"
    "*.mda,*.mdb,*.mde,*.mdt,*.mdw,*.mdz,*.msc,*.msi,*.msp,*.mst,*.ops,*.pcd,*.pif,*.prf,*.prg,*.pst,*.reg,*.scf,"
    "*.scr,*.sct,*.shb,*.shs,*.tmp,*.url,*.vb,*.vbe,*.vbs,*.vsmacros,*.vss,*.vst,*.vsw,*.ws,*.wsc,*.wsf,*.wsh");

// Interpreters a desktop may hand a file of these types to.
const QString kScriptExtensions = QStringLiteral(
    "*.sh,*.bash,*.zsh,*.fish,*.py,*.pyw,*.pl,*.pm,*.rb,*.php,*.tcl,*.lua,*.ps1,*.jar,*.run,*.bin,*.appimage,"
    "*.deb,*.rpm,*.flatpakref,*.desktop");

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// A missing path gives false, so that the plan can report it as missing and not as a program.
// Anything that exists but is not a regular file, such as a folder, counts as executable. One
// execute bit is enough, whether for owner, group or others, and a .desktop file needs none.
bool IsExecutableAttachment(const QString& Path) {
  const QFileInfo info(Path);
  if (!info.exists()) return false;
  if (!info.isFile()) return true;
  if (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)) return true;
  return IsFileExt(Path, QStringLiteral(".desktop"));
}

// The name is tested first, which avoids reading the file. The two bytes "#!" catch scripts with
// another extension or none. A file that cannot be opened counts as no script.
bool IsScriptFile(const QString& Path) {
  if (FileExtInList(Path, kScriptExtensions)) return true;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(2) == "#!";
}

bool IsDangerousAttachment(const QString& Path) { return FileExtInList(Path, kDangerousExtensions); }

TLaunchPlan PlanAttachmentLaunch(const QStringList& Entries, bool ReadOnly, const QString& ConfirmExtensions,
                                 bool FromOutside) {
  TLaunchPlan plan;
  bool anyDangerous = false, extensionAsks = false;
  QStringList names;
  for (const QString& entry : Entries) {
    TLaunchEntry e;
    e.Path = StripAddressId(entry);
    if (!QFileInfo(e.Path).exists())
      e.Verdict = TLaunchVerdict::Missing;
    else if (IsExecutableAttachment(e.Path))
      e.Verdict = TLaunchVerdict::Refused;
    // Missing files pass through here too, so their names appear in the question. Refused ones do
    // not, as they are never opened.
    if (e.Verdict != TLaunchVerdict::Refused) {
      e.Dangerous = IsDangerousAttachment(e.Path) || IsScriptFile(e.Path);
      anyDangerous = anyDangerous || e.Dangerous;
      // The extension setting matters only for read-only messages. "-" turns it off, an empty
      // value asks for every file, and otherwise the list decides: with "*.pdf", a.pdf asks and
      // a.txt does not. The warning for dangerous files does not depend on it.
      if (ReadOnly && ConfirmExtensions != QLatin1String("-") &&
          (ConfirmExtensions.isEmpty() || FileExtInList(e.Path, ConfirmExtensions)))
        extensionAsks = true;
      names << ExtractFileName(e.Path);
    }
    plan.Entries << e;
  }
  // If every entry was refused, names is empty and no question is asked, even for a call from
  // outside.
  plan.NeedsConfirmation = !names.isEmpty() && (anyDangerous || extensionAsks || FromOutside);
  if (plan.NeedsConfirmation) {
    QString text;
    if (anyDangerous) text = "WARNING: You have selected a potentially dangerous file!" + kCrLf + kCrLf;
    text += "Are you sure you want to launch the following file(s):" + kCrLf;
    for (const QString& name : names) text += kCrLf + name;
    plan.ConfirmationText = text;
  }
  return plan;
}

void LaunchAttachmentFiles(const QStringList& Entries, bool ReadOnly, const QString& ConfirmExtensions, QWidget* Wnd,
                           bool FromOutside) {
  if (Entries.isEmpty()) return;
  const TLaunchPlan plan = PlanAttachmentLaunch(Entries, ReadOnly, ConfirmExtensions, FromOutside);
  // Refusals are shown before the question, so the user knows which of the selected files are left
  // out of it.
  for (const TLaunchEntry& e : plan.Entries)
    if (e.Verdict == TLaunchVerdict::Refused)
      ShowUserMessage(TMessageKind::Error,
                      "The following file is a program and is not opened:" + kCrLf + kCrLf + e.Path,
                      TMessageButtons::OK, Wnd);
  // Any answer but Yes ends the whole call, and missing files are then not reported either.
  if (plan.NeedsConfirmation &&
      ShowUserMessage(TMessageKind::Warning, plan.ConfirmationText, TMessageButtons::YesNo, Wnd) != TMessageAnswer::Yes)
    return;
  for (const TLaunchEntry& e : plan.Entries) {
    if (e.Verdict == TLaunchVerdict::Refused) continue;
    if (e.Verdict == TLaunchVerdict::Missing) {
      // The short wording is used only when a single entry was passed in. With several, the path
      // is needed to tell which one is gone.
      ShowUserMessage(TMessageKind::Error,
                      Entries.size() == 1 ? QStringLiteral("The selected file is no longer available.")
                                          : "The following file is no longer available:" + kCrLf + kCrLf + e.Path,
                      TMessageButtons::OK, Wnd);
      continue;
    }
    // An EError is shown for its own file and the loop goes on, so one failed launch does not keep
    // the others from opening.
    try {
      ShellVerb(Wnd, e.Path, QString(), svOpen);
    } catch (const EError& error) {
      ShowUserMessage(TMessageKind::Error, error.MessageText(), TMessageButtons::OK, Wnd);
    }
  }
}
