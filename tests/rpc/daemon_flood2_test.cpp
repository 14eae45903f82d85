// The daemon under floods, and what it takes from its environment: wrong
// passwords from the victim's own address, sent again on a new connection
// as soon as they are refused, keep no valid user out; nor does an idle
// flood when the daemon's descriptor limit is low; the daemon refuses to
// start with an installation or base directory that a user other than root
// may change; and a user whose place another user took first is told so.
#include "tests/rpc/FloodClients.h"
#include "tests/rpc/RpcServerTest.h"

namespace {

// A program number that no daemon registers: the refused starts end before
// they look at theirs.
const std::string cvRefusedProgram = "1517883520";

class DaemonFlood2 : public RootDirectoryServer {
protected:
    std::string program(const std::string& directory, mode_t mode, const std::string& owner = "") {
        const std::string path = directory + "/zyrassoc";
        writeFile(path, "#!/bin/sh\n");
        chmod(path.c_str(), mode);
        if (!owner.empty())
            chown(path.c_str(), uidOf(owner), uidOf(owner));
        return path;
    }

    // A link under root_ to target, of the owner (empty: root).
    std::string link(const std::string& target, const std::string& name, const std::string& owner) {
        const std::string path = root_ + "/" + name;
        fs::create_symlink(target, path);
        if (!owner.empty())
            lchown(path.c_str(), uidOf(owner), uidOf(owner));
        return path;
    }

    // A start of the daemon that is to be refused, with the settings given;
    // its output, and its status in status (124 when it did not end).
    std::string refusedStart(const std::string& settings, int& status) {
        return shell("timeout 60 env -i PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" + cvRefusedProgram +
                         " ZYR_SERVER_SOCKET=" + shellWord(root_ + "/refused.sock") + " " +
                         settings + " " + buildDir() + "/bin/zyrsrvdnt 2>&1",
                     &status);
    }
};

TEST_F(DaemonFlood2, WrongPasswordsThatReopenKeepNoUserOut) {
    const Instance flood = start("pwflood");
    Wire wire;
    zyr_envvar_name wrong{};
    wrong.name.name_val = wire.text("ZYR_BIN_DIR", wrong.name.name_len);
    wire.user(wrong.user, "zyrt2", "not-the-password");
    const struct {
        const char* name;
        // Sixteen from the victim's address, and these from others, which
        // keep the hashing workers busy besides.
        int otherAddresses;
        int eachOther;
    } cases[] = {{"the victim's address only", 0, 0}, {"workers loaded from 4 others", 4, 8}};
    for (const auto& c : cases) {
        std::vector<uint32_t> sources(16, loopback(1));
        for (int a = 0; a < c.otherAddresses; ++a)
            sources.insert(sources.end(), c.eachOther, loopback(2 + a));
        PasswordFlood attack(flood, wrong, sources);
        // The flood is under way before the first try.
        for (int i = 0; i < 600 && attack.refused() < 16; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GE(attack.refused(), 16) << c.name;
        int served = 0;
        for (int i = 0; i < 20; ++i)
            served += servedOnce(flood, "zyrt1") == 0;
        EXPECT_GE(served, 19) << c.name;
        EXPECT_GT(attack.reopened(), 32) << c.name;
    }
    EXPECT_EQ(kill(flood.pid, 0), 0);
}

TEST_F(DaemonFlood2, IdleFloodUnderALowDescriptorLimitKeepsNoUserOut) {
    const Instance low = start("lowfiles", "--files 64");
    // The limit is the daemon's own.
    const std::string limits = readFile("/proc/" + std::to_string(low.pid) + "/limits");
    EXPECT_NE(limits.find("Max open files            64                   64"), std::string::npos)
        << limits;
    Flood attack(low, 16, 16);
    ASSERT_TRUE(attack.opened());
    int served = 0;
    for (int i = 0; i < 20; ++i)
        served += servedOnce(low, "zyrt1") == 0;
    EXPECT_GE(served, 19);
    EXPECT_GT(attack.reopened(), 0);
    EXPECT_EQ(kill(low.pid, 0), 0);
}

TEST_F(DaemonFlood2, LooseDirectoriesOfTheEnvironmentAreRefusedAtStart) {
    const std::string bin = directory("bin", 0755);
    program(bin, 0755);
    const std::string sticky = directory("sticky", 01777);
    const std::string user = directory("user", 0755, "zyrt1");
    const struct {
        const char* name;
        // The settings, and the path the refusal names.
        std::string settings;
        std::string named;
        const char* number;
    } cases[] = {
        {"bin dir every user may write", "ZYR_BIN_DIR=" + directory("b1", 0777), root_ + "/b1",
         "262"},
        {"bin dir with the sticky bit", "ZYR_BIN_DIR=" + directory("b2", 01777), root_ + "/b2",
         "262"},
        {"bin dir of a test user", "ZYR_BIN_DIR=" + directory("b3", 0755, "zyrt1"), root_ + "/b3",
         "262"},
        {"bin dir its group may write", "ZYR_BIN_DIR=" + directory("b4", 0775), root_ + "/b4",
         "262"},
        {"program of a test user", "ZYR_BIN_DIR=" + directory("b5", 0755),
         program(root_ + "/b5", 0755, "zyrt1"), "262"},
        {"program its group may write", "ZYR_BIN_DIR=" + directory("b6", 0755),
         program(root_ + "/b6", 0775), "262"},
        {"bin dir under a test user's", "ZYR_BIN_DIR=" + directory("user/bin", 0755), user, "262"},
        {"base dir every user may write", "ZYR_BIN_DIR=" + bin + " ZYR_MNB_DIR=" + sticky, sticky,
         "263"},
        {"base dir of a test user", "ZYR_BIN_DIR=" + bin + " ZYR_RES_DIR=" + user, user, "263"},
        {"base dir under a test user's",
         "ZYR_BIN_DIR=" + bin + " ZYR_MNB_DIR=" + directory("user/mnb", 0755), user, "263"},
        {"bin dir through a test user's link", "ZYR_BIN_DIR=" + link(bin, "userlink", "zyrt1"),
         root_ + "/userlink", "262"},
        {"bin dir through a link in a test user's", "ZYR_BIN_DIR=" + link(bin, "user/link", ""),
         user, "262"},
    };
    // The link to a program goes to what it names.
    fs::create_directories(root_ + "/b7");
    fs::create_symlink(program(user, 0755, "zyrt1"), root_ + "/b7/zyrassoc");
    for (const auto& c : cases) {
        int status = 0;
        const std::string out = refusedStart(c.settings, status);
        EXPECT_EQ(status, 1) << c.name << ": " << out;
        EXPECT_NE(out.find(std::string(": ") + c.number + " The "), std::string::npos)
            << c.name << ": " << out;
        EXPECT_NE(out.find(c.named + " "), std::string::npos) << c.name << ": " << out;
    }
    int status = 0;
    std::string out = refusedStart("ZYR_BIN_DIR=" + root_ + "/b7", status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(": 262 The installation directory " + root_ + "/b7"), std::string::npos)
        << out;
    EXPECT_NE(out.find(user + " is owned by uid " + std::to_string(uidOf("zyrt1"))),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(root_ + "/refused.sock"));

    // Root's own under a sticky directory (/tmp) serve.
    const Instance good =
        start("rootonly", "ZYR_BIN_DIR=" + bin + " ZYR_MNB_DIR=" + bin + " ZYR_RES_DIR=" + bin);
    EXPECT_EQ(servedOnce(good, "zyrt1"), 0);
}

TEST_F(DaemonFlood2, TheSuitesOwnBuildTreeServes) {
    // The README's server demo runs the programs of the checkout's
    // build/bin; a build that root made, with the modes git and cmake give,
    // is one that only root may change.
    const std::string bin = buildDir() + "/bin";
    struct stat status {};
    ASSERT_EQ(stat(buildDir().c_str(), &status), 0);
    if (status.st_uid != 0)
        GTEST_SKIP() << "the build tree is not root's: the daemon refuses its programs";
    const Instance own = start("ownbuild", "ZYR_BIN_DIR=" + bin);
    EXPECT_EQ(servedOnce(own, "zyrt1"), 0);
}

TEST_F(DaemonFlood2, APlaceThatAnotherUserTookFirstIsNamed) {
    const std::string base = directory("base", 0755);
    const Instance daemon = start("squat", "ZYR_MNB_DIR=" + base + " ZYR_RES_DIR=" + base);
    // zyrt2 made zyrt1's place while the directory was open to all.
    const std::string place = directory("base/zyrt1", 0700, "zyrt2");
    EXPECT_EQ(probe("zyrt1", daemon, "raw ZYR_MNB_DIR"), "13 " + place + "\n");
    // What the client's programs show: the number and the place.
    const std::string out =
        probe("zyrt1", daemon, "api ZYR_RES_DIR zyrt1", "ZYR_PASSWORD=" + shellWord(pw("zyrt1")));
    EXPECT_EQ(out, "256 " + place + "\n");
    // The load of the README's demo, as zyrt1 in a directory of its own.
    fs::copy_file(environment("ZYR_SOURCE_DIR") + "/examples/assoc/baskets.csv",
                  dir_ + "/baskets.csv");
    chown((dir_ + "/baskets.csv").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    const std::string as = "setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups env -i "
                           "PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" +
                           daemon.program + " ZYR_SERVER_SOCKET=" + shellWord(daemon.socket) +
                           " ZYR_BIN_DIR=" + daemon.exec + " LD_LIBRARY_PATH=" + daemon.exec +
                           "/lib ";
    const std::string load = shell(
        "cd " + shellWord(dir_) + " && " + as + daemon.exec +
        "/zyrcsv baskets.csv \"$PWD/baskets.txt\" baskets.desc >/dev/null && printf '%s\\n' " +
        shellWord(pw("zyrt1")) + " | " + as +
        "ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets " + daemon.exec +
        "/zyrmbload 127.0.0.1 zyrt1 - 2>&1");
    EXPECT_NE(
        load.find("The place " + place + " of the user on the server belongs to another user"),
        std::string::npos)
        << load;
    const std::string run =
        shell("cd " + shellWord(dir_) + " && printf '%s\\n' " + shellWord(pw("zyrt1")) + " | " +
              as + daemon.exec + "/zyrrunner -s 127.0.0.1 -u zyrt1 -p- -norun DEMO Rules 2>&1");
    EXPECT_NE(run.find("256,The place " + place + " "), std::string::npos) << run;
    // Another user's place is left as it is.
    EXPECT_EQ(ownerOf(place), "zyrt2");
    // zyrt2 is served in a place of its own.
    EXPECT_EQ(probe("zyrt2", daemon, "raw ZYR_MNB_DIR"), "0 " + base + "/zyrt2\n");
}

} // namespace
