#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TRegistryStore;

enum TPlacementOption : unsigned { fpState = 1u << 0, fpPosition = 1u << 1, fpActiveControl = 1u << 2 };
using TPlacementOptions = unsigned;
// Registry roots; the store holds a user and a machine tree, so every root
// but the current user's is the machine's.
enum TPlacementRegRoot { prCurrentUser, prLocalMachine, prCurrentConfig, prClassesRoot, prUsers, prDynData };

// Size limits of a form; 0 leaves the desktop's value.
struct TWinMinMaxInfo {
  int MaxPosLeft = 0, MaxPosTop = 0;
  int MaxSizeWidth = 0, MaxSizeHeight = 0;
  int MaxTrackWidth = 0, MaxTrackHeight = 0;
  int MinTrackWidth = 0, MinTrackHeight = 0;
  bool Empty() const;
};

// Remembers where its form was, in which window state and which control had
// the focus, in a section of an INI file or of a registry key, and puts the
// form back there when it is shown again. A stored placement of a lower
// Version is ignored.
class TXFormPlacement : public QObject {
  Q_OBJECT
public:
  // Form owns the component; it watches the form's show, close and hide:
  // a close or the first hide after a showing saves, never both.
  explicit TXFormPlacement(QWidget* Form);
  ~TXFormPlacement() override;

  bool Active = true;
  QString IniFileName;  // INI file, or the registry key path; '' for the default
  QString IniSection;   // '' for the form's class name
  TPlacementOptions Options = fpState | fpPosition;
  TPlacementRegRoot RegistryRoot = prCurrentUser;
  bool UseRegistry = false;
  int Version = 0;
  // The application's main form: minimising it minimises the application.
  bool MainForm = false;
  // The registry store of registry mode (the user's own when null).
  TRegistryStore* Store = nullptr;

  const TWinMinMaxInfo& MinMaxInfo() const { return fMinMax; }
  void SetMinMaxInfo(const TWinMinMaxInfo& Value);
  bool PreventResize() const { return fPreventResize; }
  // The form keeps its present size and loses its maximise button.
  void SetPreventResize(bool Value);

  std::function<void(QObject* Sender)> OnSavePlacement;
  std::function<void(QObject* Sender)> OnRestorePlacement;
  std::function<void(QObject* Sender, bool& Allow)> OnBeforeSavePlacement;
  std::function<void(QObject* Sender, bool& Allow)> OnBeforeRestorePlacement;
  // Minimises the application (default: every top-level window).
  static std::function<void()> MinimizeApplication;

  // Nothing while Active and no restore has run; else writes "FormVersion"
  // and the placement.
  void SaveFormPlacement();
  void RestoreFormPlacement();
  // The form is being destroyed: saves (with "Visible" True) when Active and
  // nothing was saved since the restore. Forms call it from their destructor.
  void FormDestroying();

  // The storage names in use.
  QString StorageName() const;
  QString SectionName() const;
  // One value of the section, opening the storage just for the call.
  QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
  void WriteString(const QString& Section, const QString& Ident, const QString& Value);

protected:
  virtual void SavePlacement();
  virtual void RestorePlacement();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  class TStorage;
  void ApplySizeLimits();
  // The save of a form that closes or hides, when OnBeforeSavePlacement allows.
  void SaveOnLeaving();

  QWidget* fForm;
  TWinMinMaxInfo fMinMax;
  bool fPreventResize = false;
  bool fRestored = false;
  bool fSaved = false;
  bool fDestroying = false;
  std::unique_ptr<TStorage> fStorage;  // open during one operation
};
