// A directory of the running test's own under the system's temporary directory, removed with
// everything in it when the object goes (also when an assertion failed).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vesk::test {

class TTempDir {
public:
    explicit TTempDir(const std::string& Prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FPath = std::filesystem::temp_directory_path() /
                (Prefix + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 (info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("setup")));
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

}  // namespace vesk::test
