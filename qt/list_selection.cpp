/*
 * Converts between a per-row vector of flags and Qt's range-based selection on column 0 of a list
 * model. selectedRows reads it, selectRow changes one row and merges it with neighbouring runs,
 * and selectRows replaces the whole selection with one range per run.
 */
#include "qt/list_selection.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace fw::qt {
namespace {

QItemSelection rows(const QAbstractItemModel& model, int top, int bottom) {
    return QItemSelection(model.index(top, 0), model.index(bottom, 0));
}

}  // namespace

std::vector<bool> selectedRows(const QItemSelectionModel& selection, int count) {
    // A negative count gives an empty vector; ranges above row 0 or past count are clipped.
    std::vector<bool> flags(static_cast<size_t>(std::max(count, 0)), false);
    for (const QItemSelectionRange& range : selection.selection()) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row) {
            flags[static_cast<size_t>(row)] = true;
        }
    }
    return flags;
}

void selectRow(QItemSelectionModel& selection, int row, bool selected) {
    const QAbstractItemModel& model = *selection.model();
    if (!selected) {
        selection.select(rows(model, row, row), QItemSelectionModel::Deselect);
        return;
    }
    // Selecting the whole joined run replaces the ranges it covers, so the count of ranges
    // stays the count of runs.
    int top = row;
    int bottom = row;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (range.bottom() == row - 1) top = range.top();
        if (range.top() == row + 1) bottom = range.bottom();
    }
    selection.select(rows(model, top, bottom), QItemSelectionModel::Select);
}

void selectRows(QItemSelectionModel& selection, const std::vector<bool>& rows) {
    const QAbstractItemModel& model = *selection.model();
    QItemSelection runs;
    const int count = static_cast<int>(rows.size());
    // Example: flags {F,T,T,F,T} give ranges 1–2 and 4–4; ClearAndSelect drops everything else.
    for (int row = 0; row < count;) {
        if (!rows[static_cast<size_t>(row)]) {
            ++row;
            continue;
        }
        const int top = row;
        while (row < count && rows[static_cast<size_t>(row)]) ++row;
        runs.append(QItemSelectionRange(model.index(top, 0), model.index(row - 1, 0)));
    }
    selection.select(runs, QItemSelectionModel::ClearAndSelect);
}

}  // namespace fw::qt
