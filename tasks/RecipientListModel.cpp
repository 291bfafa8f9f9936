/*
 * Presents the rows of a task's send list as a Qt table model. Rows come from a grid data set laid
 * over the status object's list, while the wording and colour of a status depend on the view and
 * on what that object knows of responses and undeliverable mail. Changes reported by the data set,
 * and calls to Refresh, reset the model so that attached views read everything again.
 */
#include "tasks/RecipientListModel.h"

#include <QColor>

#include "foundation/DateRoutines.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatus.h"
#include "tasks/RecipientStatusCategory.h"
#include "tasks/RecipientStatusText.h"
#include "tasks/SendListTable.h"

namespace {

// One colour per chart category, the status image.
const QColor kCategoryColours[] = {QColor(192, 192, 192), QColor(255, 0, 0),   QColor(128, 0, 0),
                                   QColor(128, 0, 0),     QColor(255, 140, 0), QColor(255, 140, 0),
                                   QColor(0, 128, 0),     QColor(0, 0, 255),   QColor(64, 64, 64),
                                   QColor(0, 128, 128)};

}  // namespace

TRecipientListModel::TRecipientListModel(TRecipientStatus& Status, QObject* Parent)
    : QAbstractTableModel(Parent), fStatus(Status), fRows(std::make_unique<TLORNEXGridDataSet>(Status.List())) {
  fRows->SetSkippedFields({QStringLiteral("PersonalizedFields")});
  fRows->OnChanged = [this] {
    beginResetModel();
    endResetModel();
  };
}

// Defined here because the header only forward-declares TLORNEXGridDataSet, and unique_ptr needs
// the complete type to delete it.
TRecipientListModel::~TRecipientListModel() = default;

void TRecipientListModel::SetFullNameHidden(bool Hidden) {
  fFullNameHidden = Hidden;
  Refresh();
}

void TRecipientListModel::Refresh() {
  beginResetModel();
  fRows->Refresh();
  endResetModel();
}

// Undeliverable and responded codes count as results once their list is known or a row was marked
// by hand; other codes need no such knowledge.
bool TRecipientListModel::ShowResults(int Status) const {
  switch (Status) {
    case ssUndeliverable: return fStatus.UndeliverableKnown() || fStatus.UndeliverableMarkedByHand();
    case ssResponded: return fStatus.ResponsesKnown() || fStatus.ResponseMarkedByHand();
    default: return true;
  }
}

QString TRecipientListModel::StatusText(int Status, double Date) const {
  if (fStatus.View == rvOverview) return GetRecipientStatusCategory(Status, fStatus.ActiveTable, ShowResults(Status)).Text;
  return GetRecipientStatusText(Status, Date, fStatus.ActiveTable, ShowResults(Status));
}

int TRecipientListModel::StatusCategory(int Status) const {
  return GetRecipientStatusCategory(Status, fStatus.ActiveTable, ShowResults(Status)).Category;
}

int TRecipientListModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : fRows->RecordCount();
}

int TRecipientListModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : colCount; }

QColor TRecipientListModel::StatusColour(int Status) const {
  const int category = StatusCategory(Status);
  // A negative category has no image and gives an invalid colour; the others index
  // kCategoryColours, so a new category needs an entry there.
  return category >= 0 ? kCategoryColours[category] : QColor();
}

QVariant TRecipientListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return {};
  const int row = Index.row();
  const auto value = [&](const char* Field) { return fRows->Value(row, fRows->FieldIndex(QLatin1String(Field))); };
  const int status = value("SendStatus").toInt();
  if (Role == Qt::DecorationRole && Index.column() == colImage) {
    // An invalid colour becomes an empty QVariant, so the view draws no decoration for the row.
    const QColor colour = StatusColour(status);
    return colour.isValid() ? QVariant(colour) : QVariant();
  }
  if (Role != Qt::DisplayRole) return {};
  switch (Index.column()) {
    case colRecipient: {
      const QString email = value("Email").toString(), name = value("FullName").toString().trimmed();
      return fFullNameHidden && !name.isEmpty() ? QStringLiteral("%1 <%2>").arg(name, email) : email;
    }
    case colFullName: return value("FullName");
    case colStatus: {
      const QVariant date = value("Date");
      // The field may hold a date-time or a plain number, so a valid date-time is converted to the
      // numeric form StatusText takes, and anything else is read as a double.
      const double when = date.canConvert<QDateTime>() && date.toDateTime().isValid()
                              ? QDateTimeToDateTime(date.toDateTime())
                              : date.toDouble();
      return StatusText(status, when);
    }
    case colDate: {
      const QVariant date = value("Date");
      return date.isValid() ? date : QVariant();
    }
    default: return {};
  }
}

QVariant TRecipientListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
  switch (Section) {
    case colRecipient: return QStringLiteral("Recipient");
    case colFullName: return QStringLiteral("Full Name");
    case colStatus: return QStringLiteral("Status");
    case colDate: return QStringLiteral("Date");
    default: return QString();
  }
}
