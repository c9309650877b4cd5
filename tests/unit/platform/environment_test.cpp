/*
 * Checks that SetEnvironmentVariableA and GetEnvironmentVariableA work on the environment
 * std::getenv sees, and how lengths, absence and refusals are reported. The tests share one
 * variable, which is process-wide state, so those that read it set it first and do not depend on
 * running order.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
constexpr DWORD kVariableNotFound = 203; // ERROR_ENVVAR_NOT_FOUND
}

TEST(Environment, SetThenGet)
{
    ASSERT_TRUE(SetEnvironmentVariableA("QUORVEL_TEST_VAR", "hello"));
    EXPECT_STREQ(std::getenv("QUORVEL_TEST_VAR"), "hello");
    char buffer[16] = "";
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "hello");
}

TEST(Environment, TooSmallBufferGivesTheSizeNeeded)
{
    ASSERT_TRUE(SetEnvironmentVariableA("QUORVEL_TEST_VAR", "hello"));
    char buffer[5] = "abc";
    // Five characters and the zero do not fit in five.
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", buffer, sizeof buffer), 6u);
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", nullptr, 0), 6u);
    // Success returns the length without the zero, 5; a buffer too small returns the size with it,
    // 6.
    char exact[6];
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", exact, sizeof exact), 5u);
    EXPECT_STREQ(exact, "hello");
}

TEST(Environment, NullValueRemovesTheVariable)
{
    ASSERT_TRUE(SetEnvironmentVariableA("QUORVEL_TEST_VAR", "x"));
    ASSERT_TRUE(SetEnvironmentVariableA("QUORVEL_TEST_VAR", nullptr));
    EXPECT_EQ(std::getenv("QUORVEL_TEST_VAR"), nullptr);
    char buffer[8];
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), kVariableNotFound);
}

TEST(Environment, EmptyValueIsToldFromAbsence)
{
    ASSERT_TRUE(SetEnvironmentVariableA("QUORVEL_TEST_VAR", ""));
    char buffer[8] = "junk";
    // Zero is the result for an empty value and for a missing one. Starting from the not-found
    // code proves that the call itself resets the error to success.
    SetLastError(kVariableNotFound);
    EXPECT_EQ(GetEnvironmentVariableA("QUORVEL_TEST_VAR", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_STREQ(buffer, "");
}

TEST(Environment, InvalidNamesAreRefused)
{
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* name : { (const char*)nullptr, "", "A=B" }) {
        SetLastError(0);
        EXPECT_FALSE(SetEnvironmentVariableA(name, "x")) << (name ? name : "(null)");
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
}
