// Every test program gets a temporary folder of its own: ctest runs the
// cases of one program as parallel processes, and cases that share a folder
// name would otherwise write over each other's files.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string base = testing::TempDir() + "bw2-test-XXXXXX";
    const char* dir = mkdtemp(base.data());
    if (dir) setenv("TEST_TMPDIR", dir, 1);
    const int result = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}
