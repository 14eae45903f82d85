// Who gets a place in the daemon: floods of logins that fail, from the
// victim's own address and from many addresses, keep valid users of other
// addresses and of their own (within its share) served, and the loads of a
// mining base; a descriptor limit lowered under a running daemon and a low
// one at start leave users served; the daemon refuses at start a link to a
// program that is missing where others may make it, a working directory
// others may write, and settings it cannot use, with numbered messages.
// The flood row and the refusal table run as separate entries, each with
// daemons of its own (ZYR_TEST_ROW names the row).
#include "tests/rpc/FloodClients.h"
#include "tests/rpc/RpcServerTest.h"

namespace {

// A program number that no daemon registers: the refused starts end before
// they look at theirs.
const std::string cvRefusedProgram = "1517883521";

// The address of the valid users of another address than the flood's.
uint32_t otherAddress() {
    return loopback(200);
}

// A flood row: so many connections from each of so many addresses (one:
// the victim's own, 127.0.0.1; more: 127.0.0.2 on), each sending a login
// that fails and reopening as soon as it is answered.
struct Row {
    const char* name;
    const char* user;
    int addresses;
    int each;
    // Loads of a mining base under the flood, by a user of 127.0.0.1.
    int loads;
};

// clang-format off
const Row cvRows[] = {
    {"wrong16", "zyrt2", 1, 16, 0},
    {"wrong24", "zyrt2", 1, 24, 2},
    {"wrong32", "zyrt2", 1, 32, 0},
    {"wrong64", "zyrt2", 1, 64, 0},
    {"unknown16", "zyrnone", 1, 16, 0},
    {"unknown24", "zyrnone", 1, 24, 0},
    {"unknown32", "zyrnone", 1, 32, 0},
    {"unknown64", "zyrnone", 1, 64, 0},
    {"wrong32x10", "zyrt2", 32, 10, 2},
    {"unknown32x10", "zyrnone", 32, 10, 1},
};
// clang-format on

// Connections of one address that have not logged in, seated and waiting,
// that the README states as one address's share.
constexpr int cvShare = 16 + 16;

class DaemonAdmission : public RootDirectoryServer {
protected:
    // A start of the daemon in the directory here, with the settings given;
    // its output, and its status in status (124 when it did not end).
    std::string startIn(const std::string& here, const std::string& settings, int& status,
                        const std::string& program = "zyrsrvdnt") {
        return shell(
            "cd " + shellWord(here) +
                " && timeout 60 env -i PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" + cvRefusedProgram +
                " ZYR_SERVER_SOCKET=" + shellWord(root_ + "/refused.sock") + " " + settings + " " +
                buildDir() + "/bin/" + program + " 2>&1",
            &status);
    }

    // zyrmbload of the README's demo baskets into the base name, as zyrt1
    // from 127.0.0.1; its output, empty when it loaded.
    std::string load(const Instance& daemon, const std::string& name) {
        const std::string as = "setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups env -i "
                               "PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" +
                               daemon.program + " ZYR_SERVER_SOCKET=" + shellWord(daemon.socket) +
                               " ZYR_BIN_DIR=" + daemon.exec + " LD_LIBRARY_PATH=" + daemon.exec +
                               "/lib ";
        int status = 0;
        const std::string out = shell(
            "cd " + shellWord(dir_) + " && printf '%s\\n' " + shellWord(pw("zyrt1")) + " | " + as +
                "ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=" + name +
                " ZYR_DATA_TABLE_NAME=Baskets " + daemon.exec + "/zyrmbload 127.0.0.1 zyrt1 - 2>&1",
            &status);
        return status == 0 ? "" : out + " (status " + std::to_string(status) + ")";
    }

    void prepareBaskets(const Instance& daemon) {
        fs::copy_file(environment("ZYR_SOURCE_DIR") + "/examples/assoc/baskets.csv",
                      dir_ + "/baskets.csv");
        chown((dir_ + "/baskets.csv").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
        const std::string out = shell("cd " + shellWord(dir_) +
                                      " && setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups env " +
                                      "LD_LIBRARY_PATH=" + daemon.exec + "/lib " + daemon.exec +
                                      "/zyrcsv baskets.csv \"$PWD/baskets.txt\" baskets.desc 2>&1");
        ASSERT_TRUE(fs::exists(dir_ + "/baskets.desc")) << out;
    }
};

TEST_F(DaemonAdmission, FloodRow) {
    const Row* row = nullptr;
    for (const Row& r : cvRows)
        if (environment("ZYR_TEST_ROW") == r.name)
            row = &r;
    ASSERT_NE(row, nullptr) << "no flood row " << environment("ZYR_TEST_ROW");
    const std::string base = directory("base", 0755);
    const Instance flood =
        start(std::string("admit-") + row->name, "ZYR_MNB_DIR=" + base + " ZYR_RES_DIR=" + base);
    if (row->loads > 0)
        prepareBaskets(flood);
    Wire wire;
    zyr_envvar_name wrong{};
    wrong.name.name_val = wire.text("ZYR_BIN_DIR", wrong.name.name_len);
    wire.user(wrong.user, row->user, "not-the-password");
    std::vector<uint32_t> sources;
    const int first = row->addresses == 1 ? 1 : 2;
    for (int a = first; a < first + row->addresses; ++a)
        sources.insert(sources.end(), row->each, loopback(a));
    PasswordFlood attack(flood, wrong, sources);
    // The flood is under way before the first try: its connections are
    // open (each thread connects at once) and 64 logins, or one of each
    // connection, have been refused.
    const long underWay = std::min<long>(static_cast<long>(sources.size()), 64);
    ASSERT_TRUE(attack.waitRefused(underWay, std::chrono::seconds(120)))
        << attack.refused() << " refusals";
    int other = 0;
    for (int i = 0; i < 20; ++i)
        other += servedFrom(flood, "zyrt1", otherAddress()) == 0;
    EXPECT_GE(other, 19) << row->name << ": another address";
    // One of the flood's own address waits behind the flood's checks: fewer
    // tries.
    if (row->addresses == 1 && row->each < cvShare) {
        int own = 0;
        for (int i = 0; i < 10; ++i)
            own += servedFrom(flood, "zyrt1", loopback(1)) == 0;
        EXPECT_GE(own, 9) << row->name << ": the flood's own address";
    }
    for (int i = 0; i < row->loads; ++i)
        EXPECT_EQ(load(flood, "DEMO" + std::to_string(i)), "") << row->name << " load " << i;
    // The flood went on all along.
    EXPECT_GT(attack.refused(), underWay) << row->name;
    EXPECT_EQ(kill(flood.pid, 0), 0);
    // The daemon goes first: the flood's calls in flight end with it.
    stopStarted();
}

TEST_F(DaemonAdmission, DescriptorsShortOnARunningDaemon) {
    const Instance daemon = start("admit-short");
    Flood attack(daemon, 8, 16);
    ASSERT_TRUE(attack.opened());
    // Served after the flood's connections: the daemon has accepted them.
    ASSERT_EQ(servedFrom(daemon, "zyrt1", otherAddress()), 0);
    const std::string fds = "/proc/" + std::to_string(daemon.pid) + "/fd";
    long open = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fds))
        ++open;
    ASSERT_GT(open, 128);
    // The limit drops to what the daemon holds: the next accept finds no
    // descriptor for its reserve.
    const std::string limit = std::to_string(open);
    int status = 0;
    const std::string out = shell("prlimit --pid " + std::to_string(daemon.pid) +
                                      " --nofile=" + limit + ":" + limit + " 2>&1",
                                  &status);
    ASSERT_EQ(status, 0) << out;
    int served = 0;
    for (int i = 0; i < 20; ++i)
        served += servedFrom(daemon, "zyrt1", otherAddress()) == 0;
    EXPECT_GE(served, 19);
    EXPECT_GT(attack.reopened(), 0);
    EXPECT_EQ(kill(daemon.pid, 0), 0);
    // Then below what it holds: poll() would refuse a set larger than the
    // limit, and the daemon sheds unused connections to fit instead.
    const std::string lower =
        shell("prlimit --pid " + std::to_string(daemon.pid) + " --nofile=64:64 2>&1", &status);
    ASSERT_EQ(status, 0) << lower;
    served = 0;
    for (int i = 0; i < 10; ++i)
        served += servedFrom(daemon, "zyrt1", otherAddress()) == 0;
    EXPECT_GE(served, 9);
    EXPECT_EQ(kill(daemon.pid, 0), 0);
}

TEST_F(DaemonAdmission, OneAddressUnderALowDescriptorLimit) {
    const Instance low = start("admit-low", "--files 64");
    Wire wire;
    zyr_envvar_name wrong{};
    wrong.name.name_val = wire.text("ZYR_BIN_DIR", wrong.name.name_len);
    wire.user(wrong.user, "zyrt2", "not-the-password");
    PasswordFlood attack(low, wrong, std::vector<uint32_t>(16, loopback(1)));
    ASSERT_TRUE(attack.waitRefused(16, std::chrono::seconds(120))) << attack.refused();
    int served = 0;
    for (int i = 0; i < 20; ++i)
        served += servedFrom(low, "zyrt1", otherAddress()) == 0;
    EXPECT_GE(served, 19);
    EXPECT_EQ(kill(low.pid, 0), 0);
    stopStarted();
}

// Starts that are refused, each with the number and the path it names, and
// those that serve.
TEST_F(DaemonAdmission, StartRefusals) {
    const std::string bin = directory("bin", 0755);
    const std::string user = directory("user", 0755, "zyrt1");
    const std::string rootOnly = directory("rootonly", 0755);
    const std::string open = directory("open", 0777);
    directory("b1", 0755);
    fs::create_symlink(user + "/zyrassoc", root_ + "/b1/zyrassoc");
    directory("b2", 0755);
    fs::create_symlink(user + "/missing/deeper/zyrassoc", root_ + "/b2/zyrassoc");
    directory("b3", 0755);
    fs::create_symlink(rootOnly + "/zyrassoc", root_ + "/b3/zyrassoc");
    // A chain: the first link leads to a second one, whose target is missing.
    directory("b4", 0755);
    fs::create_symlink(root_ + "/b4/next", root_ + "/b4/zyrassoc");
    fs::create_symlink(open + "/zyrassoc", root_ + "/b4/next");
    // ".." after a test user's link leads where the link does.
    fs::create_directories(user + "/inner/bin");
    chown((user + "/inner").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    fs::create_symlink(user + "/inner/bin", root_ + "/userlink");
    lchown((root_ + "/userlink").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    const struct {
        const char* name;
        std::string here;
        std::string settings;
        // The number and the path the refusal names; empty: it serves.
        const char* number;
        std::string named;
    } cases[] = {
        {"link to a missing program in a user's dir", "/", "ZYR_BIN_DIR=" + root_ + "/b1", "262",
         root_ + "/b1/zyrassoc"},
        {"link to a missing program under a missing dir of a user's", "/",
         "ZYR_BIN_DIR=" + root_ + "/b2", "262", root_ + "/b2/zyrassoc"},
        {"links to a missing program in a dir all may write", "/", "ZYR_BIN_DIR=" + root_ + "/b4",
         "262", root_ + "/b4/zyrassoc"},
        {"dots after a user's link", "/", "ZYR_BIN_DIR=" + root_ + "/userlink/..", "262",
         root_ + "/userlink"},
        {"working dir all may write", open, "ZYR_BIN_DIR=" + bin, "266", open},
        {"working dir of a user", user, "ZYR_BIN_DIR=" + bin, "266", user},
        {"link to a missing program in a root-only dir", "/", "ZYR_BIN_DIR=" + root_ + "/b3", "",
         ""},
    };
    for (const auto& c : cases) {
        if (*c.number == '\0') {
            const Instance good = start("admit-starts", c.settings);
            EXPECT_EQ(servedFrom(good, "zyrt1", otherAddress()), 0) << c.name;
            continue;
        }
        int status = 0;
        const std::string out = startIn(c.here, c.settings, status);
        EXPECT_EQ(status, 1) << c.name << ": " << out;
        EXPECT_NE(out.find(std::string(": ") + c.number + " The "), std::string::npos)
            << c.name << ": " << out;
        EXPECT_NE(out.find(c.named + " "), std::string::npos) << c.name << ": " << out;
    }
    EXPECT_FALSE(fs::exists(root_ + "/refused.sock"));
}

// Settings the daemon cannot use are refused at start with a number.
TEST_F(DaemonAdmission, SettingRefusals) {
    const std::string bin = directory("bin", 0755);
    for (const std::string setting :
         {"ZYR_SERVER_LOGIN_TIMEOUT=0", "ZYR_SERVER_LOGIN_TIMEOUT=-1",
          "ZYR_SERVER_IDLE_TIMEOUT=inf", "ZYR_SERVER_IDLE_TIMEOUT=4294967296",
          "ZYR_SERVER_ADDRESS=127.0.0.256", "ZYR_SERVER_PORT=65536", "ZYR_SERVER_PROGRAM=abc",
          "ZYR_SERVER_PROGRAM=-5", "ZYR_SERVER_PROGRAM=0", "ZYR_SERVER_PROGRAM=0x100000000"}) {
        int status = 0;
        // The traced build: the refusal comes before any call to the port
        // mapper, which could remove another daemon's registration.
        const std::string out =
            startIn("/", "ZYR_BIN_DIR=" + bin + " " + setting, status, "zyrsrvd");
        EXPECT_EQ(status, 1) << setting << ": " << out;
        EXPECT_EQ(out.find("pmap"), std::string::npos) << setting << ": " << out;
        const std::string name = setting.substr(0, setting.find('='));
        const std::string value = setting.substr(setting.find('=') + 1);
        EXPECT_NE(out.find(": 265 " + name + " " + value + " "), std::string::npos)
            << setting << ": " << out;
    }
}

} // namespace
