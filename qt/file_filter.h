#pragma once

#include <QString>
#include <string>

namespace fw::qt {

// The open dialog's filter as the models write it, "description|patterns|description|patterns"
// with patterns separated by ';', in Qt's form "description (p1 p2);;description (p3)".
QString toQtFileFilter(const std::string& filter);

}  // namespace fw::qt
