// special_files_test.cpp -- a save or a device id that is not a plain file (a pipe put there by hand or by a
// tool) is read as unreadable at once, never waited on: the game must start and keep the progress.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;

class SpecialFiles : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpecialFiles, APipeInPlaceOfAFileIsNotWaitedOnAndTheProgressIsKept) {
    restart();
    P::SetInt("levelsLoaded", 9);
    ASSERT_TRUE(P::Save());
    const std::string pipe = folder_.file(GetParam());
    ASSERT_EQ(::unlink(pipe.c_str()), 0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    auto loading = std::async(std::launch::async, [this] { restart(); });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Lets each blocked open see a writer come and go, so that the test ends instead of hanging.
        do {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        } while (loading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
        FAIL() << "loading waited on the pipe " << GetParam();
    }
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 9) << ::testing::PrintToString(logTexts());
    P::SetInt("levelsLoaded", 10);
    EXPECT_TRUE(P::Save());
    restart();
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 10);
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFiles, ::testing::Values("SecuredPlayerPrefs.json", "device-id"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("device") == 0 ? "DeviceId" : "Save";
                         });

} // namespace
} // namespace bg::test
