// Damaged binary files of the association program: each one must end the
// run at once with the damaged-file message and a non-zero exit, and the
// run's peak memory (getrusage of the child) must stay near that of the
// undamaged file. The regression inputs of the fuzz corpora are replayed
// through the program as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;   // exit code, or -1 when the program did not exit
    long maxRssKb = 0; // peak resident size of the child
    std::string err;   // what it wrote to standard error
};

std::string binDir() {
    const char* dir = std::getenv("ZYR_BIN_DIR");
    return dir != nullptr ? dir : "";
}

std::string sourceDir() {
    const char* dir = std::getenv("ZYR_SOURCE_DIR");
    return dir != nullptr ? dir : "";
}

void appendInt(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((u >> shift) & 0xff));
    }
}

std::string ints(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values) {
        appendInt(out, v);
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs zyrassoc with args in dir; standard output and error go to files.
Outcome runAssoc(const fs::path& dir, const std::vector<std::string>& args) {
    std::string program = binDir() + "/zyrassoc";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    fs::path outPath = dir / "stdout.txt";
    fs::path errPath = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Outcome result;
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "cannot start " + program;
        return result;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        result.err = "wait4 failed";
        return result;
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxRssKb = usage.ru_maxrss;
    result.err = readFile(errPath);
    return result;
}

class DamagedAssocFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(binDir().empty()) << "ZYR_BIN_DIR is not set";
        dir_ = fs::temp_directory_path() /
               ("zyr-damaged-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Three transactions of two customers: (1 1: 1 2) (1 2: 2) (2 3: 2 3).
        good_ = ints({1, 1, 2, 1, 2}) + ints({1, 2, 1, 2}) + ints({2, 3, 2, 2, 3});
        writeFile(dir_ / "good.data", good_);
        baseline_ = runAssoc(dir_, {"-data", "good.data", "-supcnt", "2", "-out", "r.txt"});
        ASSERT_EQ(baseline_.status, 0) << baseline_.err;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The run over the damaged file ends with 8043 and an exit code of 254,
    // with no more memory than the good file needs (plus a small margin for
    // the message path).
    void expectRefused(const std::string& name, const std::vector<std::string>& args) {
        Outcome o = runAssoc(dir_, args);
        EXPECT_EQ(o.status, 254) << name << ": " << o.err;
        EXPECT_NE(o.err.find("8043"), std::string::npos) << name << ": " << o.err;
        EXPECT_LT(o.maxRssKb, baseline_.maxRssKb + 16 * 1024)
            << name << ": peak " << o.maxRssKb << " KB against " << baseline_.maxRssKb << " KB";
    }

    fs::path dir_;
    std::string good_;
    Outcome baseline_;
};

// A record's count field: huge, negative, or more than the file holds.
TEST_F(DamagedAssocFiles, TransactionCountsAndCutsEndTheRun) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string huge = good_;
    huge.replace(8, 4, ints({0x7F000000}));
    std::string negative = good_;
    negative.replace(8, 4, ints({-5}));
    std::string lastHuge = good_;
    lastHuge.replace(44, 4, ints({0x7F000000}));
    std::string bigItem = good_;
    bigItem.replace(16, 4, ints({0x7F000000}));
    const std::vector<Case> cases = {
        {"count 0x7F000000", huge},
        {"negative count", negative},
        {"last record's count 0x7F000000", lastHuge},
        {"item 0x7F000000", bigItem},
        {"cut inside the items", good_.substr(0, good_.size() - 2)},
        {"cut inside a header", good_ + ints({3}) + std::string("\0\0", 2)},
    };
    for (const Case& c : cases) {
        writeFile(dir_ / "bad.data", c.bytes);
        expectRefused(c.name, {"-data", "bad.data", "-supcnt", "2", "-out", "r.txt"});
        expectRefused(std::string(c.name) + " (-seq)",
                      {"-data", "bad.data", "-seq", "-supcnt", "2", "-out", "r.txt"});
    }
}

// Taxonomy pairs index the node table by item number.
TEST_F(DamagedAssocFiles, TaxonomyNumbersAndCutsEndTheRun) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"parent 0x7F000000", ints({1, 0x7F000000})},
        {"child 0x7F000000", ints({0x7F000000, 10})},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(dir_ / "bad.tax", bytes);
        expectRefused(name, {"-data", "good.data", "-tax", "bad.tax", "-supcnt", "2"});
    }
}

// A file of sparse item numbers below the floor still reads as before.
TEST_F(DamagedAssocFiles, SparseItemNumbersStayValid) {
    writeFile(dir_ / "sparse.data", ints({1, 1, 2, 7, 900000}) + ints({2, 2, 1, 900000}));
    Outcome o = runAssoc(dir_, {"-data", "sparse.data", "-supcnt", "2", "-out", "r.txt"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(readFile(dir_ / "r.txt").find("Number of Items = 2 (1 large)"), std::string::npos)
        << readFile(dir_ / "r.txt");
}

// Every input the fuzzer found against the transaction, names and taxonomy
// readers is kept in its corpus under a name that starts with "regress-";
// each must end the run cleanly (0 or a message with 254/255), never crash.
TEST_F(DamagedAssocFiles, FuzzRegressionsReplay) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> targets = {
        {"assoc_data", {"-data", "in.bin", "-supcnt", "1", "-out", "r.txt"}},
        {"assoc_names", {"-data", "good.data", "-names", "in.bin", "-supcnt", "1"}},
        {"assoc_tax", {"-data", "good.data", "-tax", "in.bin", "-supcnt", "1"}},
    };
    for (const auto& [target, args] : targets) {
        fs::path corpus = fs::path(sourceDir()) / "tests/fuzz/corpus" / target;
        if (!fs::exists(corpus)) {
            continue;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(corpus)) {
            if (e.path().filename().string().rfind("regress-", 0) != 0) {
                continue;
            }
            fs::copy_file(e.path(), dir_ / "in.bin", fs::copy_options::overwrite_existing);
            Outcome o = runAssoc(dir_, args);
            EXPECT_TRUE(o.status == 0 || o.status == 254 || o.status == 255)
                << target << "/" << e.path().filename() << ": status " << o.status << " " << o.err;
            EXPECT_LT(o.maxRssKb, baseline_.maxRssKb + 64 * 1024)
                << target << "/" << e.path().filename();
        }
    }
}

} // namespace
