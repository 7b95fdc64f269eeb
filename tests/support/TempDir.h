// A temporary directory of the test's own, made empty under the system's temporary directory
// and removed with everything in it when the object goes (also when an assertion ends the test
// early).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vesk::test {

class TTempDir {
public:
    explicit TTempDir(const std::string& Prefix = "vesk-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
        else FPath = pattern;
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir() {
        std::error_code ignored;
        if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
    }

    const std::filesystem::path& Path() const { return FPath; }
    // The path of a file in the directory.
    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

// A fixture whose tests each get a fresh directory in Temp.
class TTempDirTest : public ::testing::Test {
protected:
    TTempDir Temp;
};

}  // namespace vesk::test
