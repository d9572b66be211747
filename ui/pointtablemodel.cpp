// The rows held as the calculation reads them; Qt asks only for the cells it shows.
#include "ui/pointtablemodel.h"

// A flat, editable table of three columns over rows_, which holds the texts and numbers that
// rows() hands out. Edits from a view pass through setData() to setText(), the same path code uses
// directly, so views hear of both.
PointTableModel::PointTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int PointTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children; a valid parent must give 0 in a flat table.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PointTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant PointTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

bool PointTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags PointTableModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // The index stays within the three captions as long as columnCount() is 3.
    const char *const captions[] = {"x, mm", "глуб. / y, mm", "z, mm"};
    return QString::fromUtf8(captions[section]);
}

void PointTableModel::setRows(std::vector<PointRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void PointTableModel::addRow()
{
    // First and last are both the new row's index: with 5 rows, 5 and 5. The call must precede the
    // change to rows_.
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.emplace_back();
    endInsertRows();
}

QString PointTableModel::text(int row, int column) const
{
    // A row out of range throws from at(); the column is unchecked and must be 0 to 2.
    return QString::fromStdString(rows_.at(std::size_t(row))[std::size_t(column)].text);
}

void PointTableModel::setText(int row, int column, const QString &text)
{
    PointCell &cell = rows_.at(std::size_t(row))[std::size_t(column)];
    cell = {text.toStdString(), std::nullopt};
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}
