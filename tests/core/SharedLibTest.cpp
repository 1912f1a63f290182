#include "core/SharedLib.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryMachine.h"

namespace {

using SharedLib = TemporaryMachine;

std::string takeText(KUtils::ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

TEST_F(SharedLib, AMissingLibraryFailsWithModuleNotFound) {
    KUtils::ErrorRecord* error = nullptr;
    KUtils::makeError(error, "earlier", -1, "replaced");
    EXPECT_EQ(loadLib("C:\\Program Files\\Tarvo\\missing.so", error), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), 126);
    EXPECT_EQ(takeText(error),
              "[loadLibEx] 126: LoadLibrary failed (126): The specified module could not be found.");
}

TEST_F(SharedLib, AFileThatIsNoLibraryIsRefused) {
    writeHostFile("drive_c/fake.so", "not a library");
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_EQ(loadLibEx("C:\\fake.so", 0x1000, error), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), 193);
    KUtils::releaseError(error);
}

TEST_F(SharedLib, ASystemLibraryLoadsAndGivesItsSymbols) {
    KUtils::ErrorRecord* error = nullptr;
    void* library = loadLib("libz.so.1", error);
    ASSERT_NE(library, nullptr) << takeText(error);
    EXPECT_EQ(error, nullptr);
    EXPECT_NE(getProcAddress(library, "zlibVersion"), nullptr);
    EXPECT_EQ(getProcAddress(library, "noSuchSymbolHere"), nullptr);
    EXPECT_TRUE(freeLib(library));
    EXPECT_FALSE(freeLib(nullptr));
}

} // namespace
