/*
 * Provides a string expectation for the tests that reports a failure when one string is null and
 * the other merely empty.
 */
#ifndef RIVORA_TESTS_RDF_EXACTSTRING_H
#define RIVORA_TESTS_RDF_EXACTSTRING_H

#include "testsupport.h"

#include <QString>

#include <gtest/gtest.h>

// QString's == takes a null string for an empty one; these checks do not.
inline ::testing::AssertionResult exactString(const char *actualExpr, const char *expectedExpr, const QString &actual,
                                              const QString &expected)
{
    // Both conditions are needed: QString() and "" pass the first one and differ in the second.
    if (actual == expected && actual.isNull() == expected.isNull())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is " << ::testing::PrintToString(actual) << ", expected "
                                         << expectedExpr << " = " << ::testing::PrintToString(expected);
}

// The predicate format hands over the source text of both arguments along with their values.
#define EXPECT_STR(actual, expected) EXPECT_PRED_FORMAT2(exactString, actual, expected)

#endif
