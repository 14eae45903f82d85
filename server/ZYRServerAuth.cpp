// Authentication of callers and the daemon's identity switches.
#include "server/ZYRServerAuth.h"

#include "api/rpc/ZYRPassword.h"
#include "server/ZYRConnection.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <crypt.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <grp.h>
#include <map>
#include <memory>
#include <pwd.h>
#include <shadow.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
bool gvIdentityLost = false;
// The verdict of a login checked beside the loop, for the procedure now
// being run.
const ZYRLoginCheck* gvVerdict = nullptr;

bool isEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

bool rootAllowed() {
    const char* value = std::getenv("ZYR_SERVER_ALLOW_ROOT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool expired(const spwd& entry) {
    if (entry.sp_expire > 0) {
        const long today = static_cast<long>(std::time(nullptr) / 86400);
        if (today >= entry.sp_expire)
            return true;
    }
    return false;
}

// A shadow entry that can take a password login: a hash is set, the account
// is not locked and has not expired.
bool loginPossible(const spwd& entry) {
    const char* hash = entry.sp_pwdp;
    if (isEmpty(hash) || hash[0] == '!' || hash[0] == '*')
        return false;
    return !expired(entry);
}

// An account that is locked or has expired takes no login of any kind.
bool lockedOrExpired(const char* user) {
    const spwd* entry = getspnam(user);
    if (entry == nullptr)
        return false;
    return (entry->sp_pwdp != nullptr && entry->sp_pwdp[0] == '!') || expired(*entry);
}

// The stand-in that the password of an unknown or unusable account is
// checked against: a hash of the strongest kind that the shadow entries
// use (the costliest to check), so that such a refusal costs what the
// check of a real account costs. Every password check is then held to
// half as long again as one such hashing, which covers the weaker kinds
// and the spread between hashings, so that the answer's time tells
// neither which names exist nor which kind of hash an account has. One
// hashing's time is the least of the recent checks of that kind, so that
// a start under load does not slow every later login. The shadow entries
// are looked at again when their file changes; kinds already measured are
// not measured again.
class StandIn {
public:
    // The stand-in hash, up to date with the shadow file.
    const std::string& hash() {
        refresh();
        return hash_;
    }
    // How long a password check is held.
    std::chrono::nanoseconds checkTime() {
        refresh();
        const std::chrono::nanoseconds least = *std::min_element(recent_.begin(), recent_.end());
        return least + least / 2;
    }
    // A check against the stored hash took this long.
    void note(const char* storedHash, std::chrono::nanoseconds took) {
        if (zyrHashKind(storedHash) != kind_)
            return;
        recent_.push_back(took);
        if (recent_.size() > cvRecent)
            recent_.pop_front();
        costs_[kind_] = *std::min_element(recent_.begin(), recent_.end());
    }

private:
    static constexpr const char* cvShadow = "/etc/shadow";
    static constexpr const char* cvText = "zyr-stand-in";
    static constexpr size_t cvRecent = 16;

    // One hashing with the stored hash as setting, the least of three.
    static std::chrono::nanoseconds cost(const std::string& stored) {
        auto data = std::make_unique<crypt_data>();
        std::chrono::nanoseconds least = std::chrono::nanoseconds::max();
        for (int i = 0; i < 3; ++i) {
            std::memset(data.get(), 0, sizeof(crypt_data));
            const auto start = std::chrono::steady_clock::now();
            crypt_rn(cvText, stored.c_str(), data.get(), sizeof(crypt_data));
            least = std::min(least, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - start));
        }
        return least;
    }

    static std::string hashed(const std::string& setting) {
        auto data = std::make_unique<crypt_data>();
        std::memset(data.get(), 0, sizeof(crypt_data));
        const char* result = crypt_rn(cvText, setting.c_str(), data.get(), sizeof(crypt_data));
        return result != nullptr && result[0] != '*' ? result : "";
    }

    // A hash of the system's default method, for a system whose entries
    // hold none.
    static std::string systemDefault() {
        char setting[CRYPT_GENSALT_OUTPUT_SIZE];
        if (crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting) == nullptr)
            return "";
        return hashed(setting);
    }

    void refresh() {
        struct stat status {};
        const bool known = stat(cvShadow, &status) == 0;
        if (scanned_ && known && status.st_ino == file_.st_ino && status.st_size == file_.st_size &&
            status.st_mtim.tv_sec == file_.st_mtim.tv_sec &&
            status.st_mtim.tv_nsec == file_.st_mtim.tv_nsec)
            return;
        scanned_ = true;
        file_ = status;
        // One stored hash of each kind in use; locked entries still tell a
        // kind in use.
        std::map<std::string, std::string> present;
        setspent();
        while (const spwd* entry = getspent()) {
            const std::string kind = zyrHashKind(entry->sp_pwdp);
            if (!kind.empty() && present.count(kind) == 0) {
                const char* stored = entry->sp_pwdp;
                while (*stored == '!')
                    ++stored;
                present.emplace(kind, stored);
            }
        }
        endspent();
        std::string strongest;
        std::string setting;
        for (const auto& [kind, stored] : present) {
            auto found = costs_.find(kind);
            if (found == costs_.end())
                found = costs_.emplace(kind, cost(stored)).first;
            if (strongest.empty() || found->second > costs_[strongest]) {
                strongest = kind;
                setting = stored;
            }
        }
        std::string standIn = setting.empty() ? std::string() : hashed(setting);
        if (standIn.empty()) {
            standIn = systemDefault();
            strongest = zyrHashKind(standIn.c_str());
            if (costs_.count(strongest) == 0 && !standIn.empty())
                costs_.emplace(strongest, cost(standIn));
        }
        // The salt of the stand-in is that of an account; the hash itself
        // is of a text of its own and never leaves this process.
        explicit_bzero(setting.data(), setting.size());
        for (auto& [kind, stored] : present)
            explicit_bzero(stored.data(), stored.size());
        hash_ = standIn;
        const std::chrono::nanoseconds one =
            costs_.count(strongest) != 0 ? costs_[strongest] : std::chrono::nanoseconds(0);
        if (strongest != kind_ || recent_.empty()) {
            kind_ = strongest;
            recent_.assign(1, one);
        }
        ZYR_TRACE("login checks: a stand-in hash of kind %s, %.1f ms a hashing\n",
                  strongest.c_str(), std::chrono::duration<double, std::milli>(one).count());
    }

    bool scanned_ = false;
    struct stat file_ {};
    std::map<std::string, std::chrono::nanoseconds> costs_;
    std::string hash_;
    // The strongest kind and the times of its recent checks.
    std::string kind_;
    std::deque<std::chrono::nanoseconds> recent_;
};

StandIn& standIn() {
    static StandIn instance;
    return instance;
}

// Waits until the check that began at start has taken its time.
void holdUntil(std::chrono::steady_clock::time_point start, std::chrono::nanoseconds time) {
    const auto end = start + time;
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_until(end);
}

int accept(svc_req* request, uid_t uid, gid_t gid, uid_t* uidOut, gid_t* gidOut) {
    if (uid == 0 && !rootAllowed()) {
        ZYR_TRACE("Cannot act for uid=0\n");
        return -1;
    }
    ZYRConnection& connection = ZYRConnection::of(request);
    connection.loggedIn = true;
    connection.loginUid = uid;
    *uidOut = uid;
    *gidOut = gid;
    return 0;
}

std::vector<gid_t> currentGroups() {
    std::vector<gid_t> groups;
    const int n = getgroups(0, nullptr);
    if (n > 0) {
        groups.resize(static_cast<size_t>(n));
        const int got = getgroups(n, groups.data());
        groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    return groups;
}

// The groups a login of the user would have.
std::vector<gid_t> loginGroups(uid_t uid, gid_t gid) {
    std::vector<gid_t> groups;
    const passwd* entry = getpwuid(uid);
    if (entry == nullptr)
        return {gid};
    int n = 32;
    for (;;) {
        groups.resize(static_cast<size_t>(n));
        int count = n;
        if (getgrouplist(entry->pw_name, gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return groups;
        }
        if (count <= n)
            return {gid};
        n = count;
    }
}
} // namespace

int authClient(svc_req* request, const char* user, const char* password, uid_t* uid, gid_t* gid) {
    if (!isEmpty(password) && gvVerdict != nullptr) {
        const ZYRLoginCheck* verdict = gvVerdict;
        gvVerdict = nullptr;
        if (verdict->name == (user != nullptr ? user : "") && verdict->password == password) {
            if (!verdict->usable || !verdict->valid)
                return -1;
            return accept(request, verdict->uid, verdict->gid, uid, gid);
        }
    }
    if (!isEmpty(password)) {
        const auto start = std::chrono::steady_clock::now();
        const std::chrono::nanoseconds checkTime = standIn().checkTime();
        const passwd* entry = isEmpty(user) ? nullptr : getpwnam(user);
        const uid_t userUid = entry != nullptr ? entry->pw_uid : 0;
        const gid_t userGid = entry != nullptr ? entry->pw_gid : 0;
        const spwd* shadow = entry != nullptr ? getspnam(user) : nullptr;
        // Unknown and unusable accounts are hashed too, so that the time of
        // the answer does not tell which names exist.
        const bool usable = shadow != nullptr && loginPossible(*shadow);
        const char* stored = usable ? shadow->sp_pwdp : standIn().hash().c_str();
        const auto hashing = std::chrono::steady_clock::now();
        const bool valid = isValidPwd(stored, password);
        standIn().note(stored, std::chrono::steady_clock::now() - hashing);
        holdUntil(start, checkTime);
        if (!usable || !valid)
            return -1;
        return accept(request, userUid, userGid, uid, gid);
    }

    // Without a password only the kernel's word on the local socket counts.
    if (request->rq_cred.oa_flavor != AUTH_UNIX) {
        ZYR_TRACE("Cannot check credentials of flavor= %d\n",
                  static_cast<int>(request->rq_cred.oa_flavor));
        return -1;
    }
    const ZYRConnection& connection = ZYRConnection::of(request);
    if (connection.kind != ZYRConnection::local || !connection.hasPeerUid) {
        ZYR_TRACE("Cannot authenticate a caller without password on a network connection\n");
        return -1;
    }
    const auto* credential = reinterpret_cast<const authunix_parms*>(request->rq_clntcred);
    char host[257];
    if (credential == nullptr || gethostname(host, sizeof host - 1) != 0)
        return -1;
    host[sizeof host - 1] = '\0';
    const char* machine = credential->aup_machname != nullptr ? credential->aup_machname : "";
    if (std::strcmp(machine, host) != 0) {
        ZYR_TRACE("Cannot authenticate client from foreign host %s at local host %s\n", machine,
                  host);
        return -1;
    }
    const uid_t claimed = static_cast<uid_t>(credential->aup_uid);
    if (claimed != connection.peerUid) {
        ZYR_TRACE("Cannot authenticate uid=%d on a connection of uid=%d\n",
                  static_cast<int>(claimed), static_cast<int>(connection.peerUid));
        return -1;
    }
    const passwd* entry = getpwuid(claimed);
    if (entry == nullptr) {
        ZYR_TRACE("Cannot getpwuid() for uid %d\n", static_cast<int>(claimed));
        return -1;
    }
    if (lockedOrExpired(entry->pw_name)) {
        ZYR_TRACE("Account of uid=%d is locked or expired\n", static_cast<int>(claimed));
        return -1;
    }
    return accept(request, claimed, entry->pw_gid, uid, gid);
}

std::string zyrHashKind(const char* storedHash) {
    if (storedHash == nullptr)
        return "";
    std::string hash = storedHash;
    hash.erase(0, hash.find_first_not_of('!'));
    if (hash.empty() || hash[0] == '*')
        return "";
    if (hash[0] == '_')
        return hash.size() == 20 ? hash.substr(0, 5) : "";
    if (hash[0] != '$')
        return hash.size() == 13 ? "des" : "";
    std::vector<std::string> fields;
    for (size_t at = 1;;) {
        const size_t next = hash.find('$', at);
        fields.push_back(hash.substr(at, next == std::string::npos ? next : next - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    // Method, then its parameters; bcrypt's salt and hash are one field, the
    // others end in a salt field and a hash field.
    const size_t keep = !fields[0].empty() && fields[0][0] == '2' ? 2 : fields.size() - 2;
    if (fields.size() < 3 || keep < 1)
        return "";
    std::string kind;
    for (size_t i = 0; i < keep; ++i)
        kind += "$" + fields[i];
    return kind;
}

bool isValidPwd(const char* storedHash, const char* password) {
    if (isEmpty(storedHash) || password == nullptr)
        return false;
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* hashed = crypt_rn(password, storedHash, data.get(), sizeof(crypt_data));
    bool equal = false;
    if (hashed != nullptr && hashed[0] != '*') {
        const size_t a = std::strlen(hashed);
        const size_t b = std::strlen(storedHash);
        unsigned char difference = a == b ? 0 : 1;
        for (size_t i = 0; i < b; ++i)
            difference |= static_cast<unsigned char>(hashed[i < a ? i : 0] ^ storedHash[i]);
        equal = difference == 0;
    }
    explicit_bzero(data.get(), sizeof(crypt_data));
    return equal;
}

int switchUser(uid_t uid, gid_t gid, ZYRSavedIdentity& saved) {
    saved.uid = geteuid();
    saved.gid = getegid();
    saved.groups = currentGroups();
    const std::vector<gid_t> groups = loginGroups(uid, gid);

    if (setegid(gid) != 0) {
        ZYR_TRACE("setegid(%d) failed, Msg: %s\n", static_cast<int>(gid), std::strerror(errno));
        return -1;
    }
    if (setgroups(groups.size(), groups.data()) != 0) {
        ZYR_TRACE("setgroups() for uid %d failed, Msg: %s\n", static_cast<int>(uid),
                  std::strerror(errno));
        if (setegid(saved.gid) != 0)
            gvIdentityLost = true;
        return -1;
    }
    if (seteuid(uid) != 0) {
        ZYR_TRACE("seteuid(%d) failed, Msg: %s\n", static_cast<int>(uid), std::strerror(errno));
        if (setgroups(saved.groups.size(), saved.groups.data()) != 0 || setegid(saved.gid) != 0)
            gvIdentityLost = true;
        return -1;
    }
    return 0;
}

int restoreUser(const ZYRSavedIdentity& saved) {
    if (seteuid(saved.uid) != 0) {
        ZYR_TRACE("seteuid(%d) back failed, Msg: %s\n", static_cast<int>(saved.uid),
                  std::strerror(errno));
        gvIdentityLost = true;
        return -1;
    }
    if (setegid(saved.gid) != 0 || setgroups(saved.groups.size(), saved.groups.data()) != 0) {
        ZYR_TRACE("setegid(%d) back failed, Msg: %s\n", static_cast<int>(saved.gid),
                  std::strerror(errno));
        gvIdentityLost = true;
        return -1;
    }
    return 0;
}

bool zyrIdentityLost() {
    return gvIdentityLost;
}

bool zyrDecodeUser(zyr_user& user) {
    encodePwd(user.password.password_val, user.password.password_len);
    const bool converted = ZYRServerCodePage::fromUCS(user.user_name.user_name_val,
                                                      user.user_name.user_name_len) == 0 &&
                           ZYRServerCodePage::fromUCS(user.password.password_val,
                                                      user.password.password_len, true) == 0;
    // An unconverted password still holds its wire bytes.
    if (!converted && user.password.password_val != nullptr)
        explicit_bzero(user.password.password_val, user.password.password_len);
    return converted;
}

const char* zyrFieldText(const char* bytes, u_int length) {
    return length == 0 ? nullptr : bytes;
}

void zyrWipePassword(zyr_user& user) {
    if (user.password.password_val == nullptr || user.password.password_len == 0)
        return;
    // A converted password is terminated; its buffer holds at least the
    // wire length and at least the local form.
    const size_t local = std::strlen(user.password.password_val) + 1;
    explicit_bzero(user.password.password_val,
                   local > user.password.password_len ? local : user.password.password_len);
}

bool zyrDecodeRequest(char*& name, u_int nameLength, zyr_user& user) {
    return zyrDecodeUser(user) && ZYRServerCodePage::fromUCS(name, nameLength) == 0;
}

bool zyrAdmitCaller(svc_req* request, zyr_user& user, const char* indent, uid_t* uid, gid_t* gid) {
    const char* name = zyrFieldText(user.user_name.user_name_val, user.user_name.user_name_len);
    const int rc =
        authClient(request, name,
                   zyrFieldText(user.password.password_val, user.password.password_len), uid, gid);
    zyrWipePassword(user);
    if (rc != 0) {
        // The name a refused caller gave is not shown, and a connection that
        // keeps being refused writes one line only.
        if (ZYRConnection::of(request).noteRefusal())
            ZYR_TRACE("%sCannot authenticate the caller\n", indent);
        return false;
    }
    return true;
}

void zyrPrepareLoginChecks() {
    standIn().hash();
}

ZYRLoginCheck::~ZYRLoginCheck() {
    explicit_bzero(password.data(), password.size());
    explicit_bzero(stored.data(), stored.size());
}

bool zyrPrepareLoginCheck(const zyr_user& record, ZYRLoginCheck& check) {
    if (record.password.password_len == 0 || record.password.password_val == nullptr)
        return false;
    // A copy is converted: the procedure converts the record itself.
    const auto copied = [](const char* bytes, u_int length) -> char* {
        if (length == 0 || bytes == nullptr)
            return nullptr;
        char* copy = static_cast<char*>(std::malloc(length));
        if (copy != nullptr)
            std::memcpy(copy, bytes, length);
        return copy;
    };
    zyr_user copy{};
    copy.user_name.user_name_val =
        copied(record.user_name.user_name_val, record.user_name.user_name_len);
    copy.user_name.user_name_len =
        copy.user_name.user_name_val != nullptr ? record.user_name.user_name_len : 0;
    copy.password.password_val = copied(record.password.password_val, record.password.password_len);
    copy.password.password_len =
        copy.password.password_val != nullptr ? record.password.password_len : 0;
    bool ready = copy.password.password_len != 0 && zyrDecodeUser(copy);
    const char* name = zyrFieldText(copy.user_name.user_name_val, copy.user_name.user_name_len);
    const char* password = zyrFieldText(copy.password.password_val, copy.password.password_len);
    ready = ready && !isEmpty(password);
    if (ready) {
        check.start = std::chrono::steady_clock::now();
        check.hold = standIn().checkTime();
        check.name = name != nullptr ? name : "";
        check.password = password;
        const passwd* entry = isEmpty(name) ? nullptr : getpwnam(name);
        check.uid = entry != nullptr ? entry->pw_uid : 0;
        check.gid = entry != nullptr ? entry->pw_gid : 0;
        const spwd* shadow = entry != nullptr ? getspnam(name) : nullptr;
        // Unknown and unusable accounts are hashed too (see authClient).
        check.usable = shadow != nullptr && loginPossible(*shadow);
        check.stored = check.usable ? shadow->sp_pwdp : standIn().hash();
    }
    zyrWipePassword(copy);
    std::free(copy.user_name.user_name_val);
    std::free(copy.password.password_val);
    return ready;
}

void zyrHashLoginCheck(ZYRLoginCheck& check) {
    const auto hashing = std::chrono::steady_clock::now();
    check.valid = isValidPwd(check.stored.c_str(), check.password.c_str());
    check.took = std::chrono::steady_clock::now() - hashing;
}

void zyrEndLoginCheck(const ZYRLoginCheck& check) {
    standIn().note(check.stored.c_str(), check.took);
}

void zyrUseLoginVerdict(const ZYRLoginCheck* check) {
    gvVerdict = check;
}
