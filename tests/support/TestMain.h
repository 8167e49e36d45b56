#pragma once

#include "support/TemporarySettings.h"

#include <QByteArray>
#include <QtGlobal>
#include <gmock/gmock.h>

// Each test starts without the settings an earlier test left.
class SettingsReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ForgetProgramSettings(); }
};

// Runs every test of the executable under an application object of the
// given type, with settings of its own (UseTemporarySettings). Test
// discovery runs the executables outside ctest's environment, so the
// headless platform is chosen here as well.
template <typename Application>
int RunAllTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseTemporarySettings();
    Application application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsReset);
    return RUN_ALL_TESTS();
}
