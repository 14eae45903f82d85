// The running-time limit ends the process by SIGALRM after removing the
// registered temporary files.
#include "mining/parallel/PortSetTimer.h"

#include "kernel/base/ZYRUFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Arms a one-second limit in a child process and checks how it dies, what it prints and that its
// registered file is gone.
TEST(TimeLimit, EndsBySigalrmAndRemovesTheCacheFile) {
    unsetenv("ZYR_DEBUG");
    std::string path = (std::filesystem::temp_directory_path() / "zyrtimerXXXXXX").string();
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EXIT(
        {
            ZYRUFile::onTriggerRemove(path.c_str(), 1);
            PortSetTimer(1);
            for (;;) {
                // pause returns after a handled signal, so the loop keeps the child alive until
                // SIGALRM kills it.
                pause();
            }
        },
        testing::KilledBySignal(SIGALRM), "Time limit reached");
    EXPECT_FALSE(std::filesystem::exists(path));
    std::remove(path.c_str());
}
