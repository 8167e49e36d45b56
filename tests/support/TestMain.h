#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <gmock/gmock.h>

// Runs every test of the executable under an application object of the
// given type. Test discovery runs the executables outside ctest's
// environment, so the headless platform is chosen here as well.
template <typename Application>
int RunAllTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
