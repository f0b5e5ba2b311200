// Writes the data folder; the build runs it.

#include "DataFolder.h"

#include <QCoreApplication>

#include <iostream>

// The exit status gives the outcome: 2 for a wrong number of arguments, 1 when writing throws,
// with the reason on the error stream, and 0 on success.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: costaudit_make_data FOLDER\n";
        return 2;
    }
    try {
        writeDataFolder(arguments[1]);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
