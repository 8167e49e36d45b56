#include <QApplication>
#include <gmock/gmock.h>

// Test discovery runs the executables outside ctest's environment, so the
// headless platform is chosen here as well.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
