#include "qt/qt_settings_store.h"

#include <QSettings>

#include "qt/qt_text.h"

namespace fw::qt {
namespace {

QString keyPath(const std::string& section, const std::string& key) {
    return toQt(section) + QLatin1Char('/') + toQt(key);
}

}  // namespace

std::string QtSettingsStore::read(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& defaultValue) {
    QSettings settings(toQt(application), toQt(application));
    const QVariant value = settings.value(keyPath(section, key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited file may hold a bare comma list, which QSettings reads as a list.
    if (value.typeId() == QMetaType::QStringList) {
        return fromQt(value.toStringList().join(QLatin1Char(',')));
    }
    return fromQt(value.toString());
}

void QtSettingsStore::write(const std::string& application, const std::string& section,
                            const std::string& key, const std::string& value) {
    // Written through at once: the program may end right after a write (endProgram).
    QSettings settings(toQt(application), toQt(application));
    settings.setValue(keyPath(section, key), toQt(value));
    settings.sync();
}

}  // namespace fw::qt
