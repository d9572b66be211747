// The fit window's points as a table model: as many rows as a scan has (200 000), each cell its
// text and, where a file gave it, its number, so that filling or reading the table costs no
// widget a cell.
#pragma once

#include "calc/dishfit.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

using PointRow = std::array<PointCell, 3>;

class PointTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PointTableModel(QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // A cell typed over is read as typed, its file's number dropped.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<PointRow> &rows() const { return rows_; }
    void setRows(std::vector<PointRow> rows);
    void addRow();
    // A cell's text, as the tests and the session read it.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);

private:
    std::vector<PointRow> rows_;
};
