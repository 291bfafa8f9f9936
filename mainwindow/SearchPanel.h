#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TConditionEditors;
class TdmML;
struct TSearchStep;

// The search bar of the Filter/Search view: a field, an operator, one or two
// values and a search type, the search steps applied so far, and the
// recently used fields. A step marks members through the search builders
// and the view then shows the members carrying the current hit number.
class TSearchPanel : public QWidget {
  Q_OBJECT
public:
  // What the panel needs of the main window.
  struct THost {
    std::function<TdmML*()> Database;            // the open member database, or none
    std::function<int()> CurrentSearchHit;       // the hit number the view shows
    std::function<void(int)> SetCurrentSearchHit;
    std::function<void()> ShowResult;            // re-filters and refreshes the view
    std::function<void(const QString&)> SetLastUsageTime;
    std::function<void(const QString& Tag, const QString& Text)> Log;
    std::function<void(const QStringList& Fields)> RecentFieldsChanged;  // to be saved with the settings
  };
  TSearchPanel(THost Host, QWidget* Parent = nullptr);

  // One search step of the type (0 new, 1 within, 2 add, 3 remove).
  void PerformSearch(int SearchType);
  // PerformSearch with the chosen type, when btnSearch is enabled.
  void StartSearch();
  // W is (inside) a value editor whose Enter this panel answers itself, on
  // the key press; the window's key table leaves those alone.
  bool HandlesEnterItself(const QWidget* W) const;
  // Shows the members with the value in the field of that caption (nothing
  // when the combo lacks it): "Contains" with Partial, else "Is"; with
  // RunNow the search runs.
  void SearchForFieldValue(const QString& FieldCaption, const QString& Value, bool RunNow, bool Partial);
  // Cancels a running search (Value set: the abort flag too) and enables
  // btnSearch when a search is possible; the query runner passes false while
  // it runs a statement.
  void SetSearchCancelled(bool Value, bool KeepAbortFlag);
  // Fills the field combo: the recent block, then each heading with its fields.
  void LoadSearchFieldCombo();

  QString GetSearchFieldName() const;
  int GetSearchOperator() const;
  QString GetSearchValue() const;
  QString GetSearchSecondValue() const;
  void SetSearchOperator(int Code);
  // Raises EError "The specified value cannot be found" for a list value
  // not among the choices.
  void SetSearchValue(const QString& Value, bool Partial);

  // The recently used fields, most recent first (at most 6).
  QStringList RecentSearchFields() const { return fRecentFields; }
  void SetRecentSearchFields(const QStringList& Fields);
  // The lines of the steps list.
  QStringList SearchSteps() const;

  QComboBox* cmbSearchField;
  QComboBox* cmbSearchEvaluator;
  TConditionEditors* edtValues;        // edtSearchString, spnSearchInteger, dtSearchDate, ...
  QLabel* lblSearchAnd;
  TConditionEditors* edtSecondValues;  // edtSearchSecondString, spnSearchSecondInteger, dtSearchSecondDate
  QComboBox* cmbSearchType;
  QPushButton* btnSearch;
  QPushButton* btnClear;
  QLabel* lblSearchResults;
  QListWidget* lbxSearchResults;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void cmbSearchFieldChange();
  void cmbSearchEvaluatorChange();
  void SearchControlChange();
  void btnClearClick();
  void UpdateSearchResultsList();
  void SetupValueControls(bool FieldChanged);
  bool SearchPossible() const;
  QString FieldTextAt(int Index) const;
  // Replaces the combo's items by Items (raw texts: headings with "!", separators empty).
  void FillFieldModel(const QStringList& Items);
  QString CurrentFieldText() const;
  void Log(const QString& Text) const;

  THost fHost;
  QStringList fRecentFields;
  bool fSettingUp = false;
  bool fBuilt = false;  // the window's services exist only after the constructor
};
