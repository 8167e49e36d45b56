#include "support/TestMain.h"

#include <QApplication>

// The main() of every test executable without one of its own.
int main(int argc, char** argv)
{
    return RunAllTests<QApplication>(argc, argv);
}
