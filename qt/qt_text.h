#pragma once

#include <QString>
#include <string>

namespace fw::qt {

// The models keep text as UTF-8 std::string; Qt keeps it as QString.
inline QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string fromQt(const QString& text) {
    return text.toStdString();
}

}  // namespace fw::qt
