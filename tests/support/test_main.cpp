#include "common/processstate.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Every test starts from the state a fresh process has: no test depends on another.
class FreshProcessState final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { common::resetProcessState(); }
};

} // namespace

int main(int argc, char **argv)
{
    // Headless, also while CTest discovers the tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
