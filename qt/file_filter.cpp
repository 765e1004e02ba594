/*
 * Converts the models' pipe-separated file filter into the ';;'-joined list that Qt file dialogs
 * take.
 */
#include "qt/file_filter.h"

#include <QStringList>

#include "qt/qt_text.h"

namespace fw::qt {

QString toQtFileFilter(const std::string& filter) {
    const QStringList parts = toQt(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Pairs are read two at a time: "Videos|*.avi;*.mpg|All|*.*" gives "Videos (*.avi *.mpg);;All
    // (*.*)". simplified collapses the spaces the ';' replacement leaves.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.simplified());
    }
    // A lone description without patterns still lets every file through.
    if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty()) {
        entries << QStringLiteral("%1 (*)").arg(parts.back().trimmed());
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace fw::qt
