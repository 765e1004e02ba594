#pragma once

#include <vector>

class QItemSelectionModel;

namespace fw::qt {

// The selection of a one-column list view, read and written row by row in time that does not
// grow with the list. Qt keeps a selection as a list of ranges and walks all of them on every
// change, so these keep one range per run of selected rows instead of one per row.

// The selection flag of each of the first `count` rows.
std::vector<bool> selectedRows(const QItemSelectionModel& selection, int count);

// Selects or deselects one row; a selected row joins the runs that end just above or start just
// below it.
void selectRow(QItemSelectionModel& selection, int row, bool selected);

// Makes the selection exactly `rows` (by row), in one change.
void selectRows(QItemSelectionModel& selection, const std::vector<bool>& rows);

}  // namespace fw::qt
