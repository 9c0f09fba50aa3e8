#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests run inside a real application object, so post-routines and event
// loops behave as they do for library users.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
