#include "gui/controls/XFormPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include "foundation/BoolRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"
#include "foundation/TextRoutines.h"
#include "platform/Registry.h"

namespace {

QString ScreenSizeKey(const QString& Key) {
  const QSize s = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
  return QString("%1(%2x%3)").arg(Key).arg(s.width()).arg(s.height());
}

int ScreenPixelsPerInch() {
  return QGuiApplication::primaryScreen() ? qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) : 96;
}

// Four numbers of a stored text split at blanks and commas; a missing or
// bad one keeps its default.
void ReadFour(const QString& Text, int (&Values)[4]) {
  const QStringList parts = Text.split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts);
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    Values[i] = ok ? v : 0;
  }
}

bool IsFixedSize(const QWidget* Form) {
  return Form->minimumSize() == Form->maximumSize();
}

}  // namespace

bool TWinMinMaxInfo::Empty() const {
  return !(MaxPosLeft || MaxPosTop || MaxSizeWidth || MaxSizeHeight || MaxTrackWidth || MaxTrackHeight ||
           MinTrackWidth || MinTrackHeight);
}

// The open INI file or registry key of one operation.
class TXFormPlacement::TStorage {
public:
  TStorage(const TXFormPlacement& P, bool Write) : fWrite(Write) {
    if (P.UseRegistry) {
      fRegistry = std::make_unique<TRegistry>(P.RegistryRoot == prCurrentUser ? TRegRoot::CurrentUser
                                                                              : TRegRoot::LocalMachine,
                                              P.Store);
      fKey = P.StorageName();
    } else {
      fIni = std::make_unique<TMemIniFile>(P.StorageName());
    }
  }
  ~TStorage() {
    if (fIni && fWrite) fIni->UpdateFile();
  }
  QString Read(const QString& Section, const QString& Ident, const QString& Default) {
    if (fIni) return fIni->ReadString(Section, Ident, Default);
    if (!fRegistry->OpenKeyReadOnly(fKey + "\\" + Section) || !fRegistry->ValueExists(Ident)) return Default;
    return fRegistry->ReadString(Ident);
  }
  void Write(const QString& Section, const QString& Ident, const QString& Value) {
    if (fIni) {
      // The INI reader strips one pair of enclosing quotes.
      const bool quoted = Value.size() >= 2 && ((Value.front() == '"' && Value.back() == '"') ||
                                                (Value.front() == '\'' && Value.back() == '\''));
      fIni->WriteString(Section, Ident, quoted ? '"' + Value + '"' : Value);
      return;
    }
    if (!fRegistry->OpenKey(fKey + "\\" + Section, true) || !fRegistry->WriteString(Ident, Value))
      throw EError(QString("Cannot write the placement value %1").arg(Ident));
  }

private:
  bool fWrite;
  std::unique_ptr<TMemIniFile> fIni;
  std::unique_ptr<TRegistry> fRegistry;
  QString fKey;
};

std::function<void()> TXFormPlacement::MinimizeApplication;

TXFormPlacement::TXFormPlacement(QWidget* Form) : QObject(Form), fForm(Form) {
  if (fForm) fForm->installEventFilter(this);
}

TXFormPlacement::~TXFormPlacement() = default;

void TXFormPlacement::SetMinMaxInfo(const TWinMinMaxInfo& Value) {
  fMinMax = Value;
  ApplySizeLimits();
}

void TXFormPlacement::SetPreventResize(bool Value) {
  if (!fForm || fPreventResize == Value) return;
  fPreventResize = Value;
  fForm->setWindowFlag(Qt::WindowMaximizeButtonHint, !Value);
  ApplySizeLimits();
}

void TXFormPlacement::ApplySizeLimits() {
  if (!fForm) return;
  if (fPreventResize) {
    fForm->setFixedSize(fForm->size());
    return;
  }
  fForm->setMinimumSize(fMinMax.MinTrackWidth, fMinMax.MinTrackHeight);
  fForm->setMaximumSize(fMinMax.MaxTrackWidth > 0 ? fMinMax.MaxTrackWidth : QWIDGETSIZE_MAX,
                        fMinMax.MaxTrackHeight > 0 ? fMinMax.MaxTrackHeight : QWIDGETSIZE_MAX);
}

QString TXFormPlacement::StorageName() const {
  if (!IniFileName.isEmpty()) return IniFileName;
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return UseRegistry ? "Software\\" + program : program + ".INI";
}

QString TXFormPlacement::SectionName() const {
  if (!IniSection.isEmpty()) return IniSection;
  return fForm ? QString(fForm->metaObject()->className()) : QString();
}

QString TXFormPlacement::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
  if (fStorage) return fStorage->Read(Section, Ident, Default);
  TStorage storage(*this, false);
  return storage.Read(Section, Ident, Default);
}

void TXFormPlacement::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
  if (fStorage) {
    fStorage->Write(Section, Ident, Value);
    return;
  }
  TStorage storage(*this, true);
  storage.Write(Section, Ident, Value);
}

void TXFormPlacement::SaveFormPlacement() {
  if (Active && !fRestored) return;
  fStorage = std::make_unique<TStorage>(*this, true);
  try {
    WriteString(SectionName(), "FormVersion", QString::number(Version));
    SavePlacement();
    if (OnSavePlacement) OnSavePlacement(this);
    fSaved = true;
  } catch (...) {
    fStorage.reset();
    throw;
  }
  fStorage.reset();
}

void TXFormPlacement::RestoreFormPlacement() {
  fSaved = false;
  fStorage = std::make_unique<TStorage>(*this, false);
  try {
    const int stored = StrToIntDefault(ReadString(SectionName(), "FormVersion", "0"), 0);
    if (stored >= Version) {
      RestorePlacement();
      fRestored = true;
      if (OnRestorePlacement) OnRestorePlacement(this);
      if ((Options & fpActiveControl) && fForm) {
        const QString name = ReadString(SectionName(), "ActiveControl", QString());
        QWidget* control = name.isEmpty() ? nullptr : fForm->findChild<QWidget*>(name);
        if (control && control->focusPolicy() != Qt::NoFocus) control->setFocus();
      }
    }
    fRestored = true;
  } catch (...) {
    fStorage.reset();
    throw;
  }
  fStorage.reset();
}

void TXFormPlacement::FormDestroying() {
  if (!Active || fSaved) return;
  fDestroying = true;
  try {
    SaveFormPlacement();
  } catch (const std::exception&) {
  }
  fDestroying = false;
}

void TXFormPlacement::SavePlacement() {
  if (!fForm) return;
  const QString section = SectionName();
  if (Options & (fpState | fpPosition)) {
    int showCmd = 1;
    if (fForm->isMinimized())
      showCmd = 2;
    else if (fForm->isMaximized())
      showCmd = 3;
    const QRect r = fForm->isMaximized() || fForm->isMinimized() ? fForm->normalGeometry() : fForm->geometry();
    WriteString(section, "Flags", "0");
    WriteString(section, "ShowCmd", QString::number(showCmd));
    WriteString(section, "PixelsPerInch", QString::number(ScreenPixelsPerInch()));
    const QString minMax = "-1,-1,-1,-1";
    const QString norm =
        QString("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height());
    WriteString(section, ScreenSizeKey("MinMaxPos"), minMax);
    WriteString(section, "MinMaxPos", minMax);
    WriteString(section, ScreenSizeKey("NormPos"), norm);
    WriteString(section, "NormPos", norm);
    WriteString(section, "Visible", BoolToIniText(fDestroying));
  }
  if ((Options & fpActiveControl) && fForm->focusWidget() && fForm->isAncestorOf(fForm->focusWidget()))
    WriteString(section, "ActiveControl", fForm->focusWidget()->objectName());
}

void TXFormPlacement::RestorePlacement() {
  if (!fForm || !(Options & (fpState | fpPosition))) return;
  const QString section = SectionName();
  if (Options & fpPosition) {
    const QString norm = DefaultStr(ReadString(section, ScreenSizeKey("NormPos"), QString()),
                                    ReadString(section, "NormPos", QString()));
    const QString minMax = DefaultStr(ReadString(section, ScreenSizeKey("MinMaxPos"), QString()),
                                      ReadString(section, "MinMaxPos", QString()));
    const int ppi = StrToIntDefault(ReadString(section, "PixelsPerInch", QString()), ScreenPixelsPerInch());
    const QRect present = fForm->geometry();
    int r[4] = {present.left(), present.top(), present.left() + present.width(), present.top() + present.height()};
    ReadFour(norm, r);
    if ((!norm.isEmpty() || !minMax.isEmpty()) && ppi == ScreenPixelsPerInch()) {
      if (IsFixedSize(fForm)) {
        r[2] = r[0] + present.width();
        r[3] = r[1] + present.height();
      }
      if (r[0] < r[2]) fForm->setGeometry(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    }
  }
  if (Options & fpState) {
    const int showCmd = StrToIntDefault(ReadString(section, "ShowCmd", "0"), 0);
    Qt::WindowStates state = Qt::WindowNoState;
    bool minimized = false;
    if (showCmd == 2 || showCmd == 6 || showCmd == 7)
      minimized = true;
    else if (showCmd == 3)
      state = Qt::WindowMaximized;
    if (minimized && MainForm) {
      fForm->setWindowState(Qt::WindowNoState);
      if (MinimizeApplication)
        MinimizeApplication();
      else
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible()) w->showMinimized();
    } else {
      fForm->setWindowState(minimized ? Qt::WindowMinimized : state);
    }
  }
  fForm->update();
}

void TXFormPlacement::SaveOnLeaving() {
  bool allow = true;
  if (OnBeforeSavePlacement) OnBeforeSavePlacement(this, allow);
  if (allow) try {
      SaveFormPlacement();
    } catch (const std::exception&) {
    }
}

bool TXFormPlacement::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != fForm || !Active) return QObject::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Show: {
      // Each showing is saved once more when it ends.
      if (!Event->spontaneous()) fSaved = false;
      bool allow = true;
      if (OnBeforeRestorePlacement) OnBeforeRestorePlacement(this, allow);
      if (allow) try {
          RestoreFormPlacement();
        } catch (const std::exception&) {
        }
      break;
    }
    case QEvent::Close:
      SaveOnLeaving();
      break;
    case QEvent::Hide:
      // A dialog ended by accept or reject, a form hidden, or one destroyed
      // while shown: hidden without a close event. A minimised window's
      // spontaneous hide is no leaving.
      if (!Event->spontaneous() && !fSaved) SaveOnLeaving();
      break;
    default:
      break;
  }
  return QObject::eventFilter(Watched, Event);
}
