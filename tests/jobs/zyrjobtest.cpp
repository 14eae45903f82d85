// The program the job tests start. What it does depends on the name it is
// copied under (the part of its file name before any "-"):
//   exit <code> [marker]         writes its pid to marker, exits with code
//   record <file> [words...]     writes uid, gid, groups, its open
//                                descriptors, its arguments and its
//                                environment to file, exits 0
//   pause [marker]               writes its pid to marker, waits for a signal
//   hup                          ends itself by SIGHUP
//   gate <fifo> <code>           reads the FIFO until every writer closed
//                                it, then exits with code
//   tmrun [args...]              a launcher that writes its arguments, one a
//                                line, to $ZYR_JOB_TEST_RECORD and exits 0
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
std::string role(const char* argv0) {
    std::string name = argv0;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const size_t dash = name.find('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

void writeMarker(const char* path) {
    if (path == nullptr || std::strcmp(path, "-") == 0)
        return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%d\n", static_cast<int>(getpid()));
        std::fclose(out);
    }
}

int record(int argc, char** argv) {
    if (argc < 2)
        return 2;
    FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr)
        return 2;
    std::fprintf(out, "uid=%d\ngid=%d\ngroups=", static_cast<int>(getuid()),
                 static_cast<int>(getgid()));
    std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)) + 1);
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%s%d", i == 0 ? "" : " ", static_cast<int>(groups[i]));
    std::fprintf(out, "\n");
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(fds))
                continue;
            if (std::atoi(entry->d_name) == fileno(out))
                std::fprintf(out, "fd=out\n");
            else
                std::fprintf(out, "fd=%s\n", entry->d_name);
        }
        closedir(fds);
    }
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "arg=%s\n", argv[i]);
    for (char** e = environ; *e != nullptr; ++e)
        std::fprintf(out, "env=%s\n", *e);
    std::fclose(out);
    return 0;
}

int gate(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0)
        return 2;
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
    return std::atoi(argv[2]);
}

int launcher(int argc, char** argv) {
    const char* path = std::getenv("ZYR_JOB_TEST_RECORD");
    if (path == nullptr)
        return 2;
    FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return 2;
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const std::string what = role(argv[0]);
    if (what == "exit") {
        writeMarker(argc > 2 ? argv[2] : nullptr);
        return argc > 1 ? std::atoi(argv[1]) : 0;
    }
    if (what == "record")
        return record(argc, argv);
    if (what == "pause") {
        writeMarker(argc > 1 ? argv[1] : nullptr);
        for (;;)
            pause();
    }
    if (what == "hup") {
        raise(SIGHUP);
        return 1;
    }
    if (what == "gate")
        return gate(argc, argv);
    if (what == "tmrun")
        return launcher(argc, argv);
    std::fprintf(stderr, "zyrjobtest: unknown role %s\n", what.c_str());
    return 2;
}
