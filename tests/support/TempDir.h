// A fresh directory under the system's temporary directory for one test, removed with
// everything in it when the test ends (also when an assertion failed on the way).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vesk::test {

class TTempDir {
public:
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory from " + pattern);
        FPath = pattern;
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }

    const std::string& Path() const { return FPath; }
    // The path of a file in the directory (not created).
    std::string File(const std::string& Name) const { return (std::filesystem::path(FPath) / Name).string(); }

private:
    std::string FPath;
};

}  // namespace vesk::test
