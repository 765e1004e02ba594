// Prints the folder the program takes its language, skin, splash and help files from, found as
// the program finds it from where this executable lies. The install check runs it from the
// installed program's folder.
#include <QApplication>
#include <iostream>

#include "qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    fw::qt::QtPlatform platform;
    std::cout << platform.programFolder() << '\n';
    return 0;
}
