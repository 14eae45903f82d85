// Who the daemon acts for: authentication of a request's caller and the
// switch of the daemon's effective identity to that caller around an
// operation.
//
// A caller proves itself by user name and password (the system's password
// and shadow entries; on TCP and on the local socket alike) or, without a
// password, only on the daemon's local socket, where the kernel names the
// peer's uid and the request's AUTH_UNIX credential must carry the same
// uid and this host's name. Locked, password-less and expired accounts are
// refused, and so is uid 0 unless ZYR_SERVER_ALLOW_ROOT is 1. A password
// check takes the same time for every name: unknown and unusable accounts
// are checked against a stand-in hash of the strongest kind in use, and
// every check is held to a time of its own above one such hashing.
//
// The daemon's loop does not hash: it makes a login check ready (the
// look-ups and the choice of the hash), a worker hashes it, and once the
// check has taken its time the loop hands its verdict to the procedure's
// own authClient, so that a refusal costs only its own client the wait.
#ifndef ZYR_SERVER_ZYRSERVERAUTH_H
#define ZYR_SERVER_ZYRSERVERAUTH_H

#include "api/rpc/zyr_rpc.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// 0 and the caller's uid and gid (the gid of the user's entry) when the
// caller is accepted, else -1. A success records the uid as the login of
// the request's connection. user and password are local strings; null or
// empty counts as absent.
int authClient(svc_req* request, const char* user, const char* password, uid_t* uid, gid_t* gid);

// The method and cost part of a stored hash, on which the time of its check
// depends ("$y$j9T", "$6", "$6$rounds=9000", "$2b$12", "des"); a lock
// mark in front is passed over; empty for what stands for no password.
std::string zyrHashKind(const char* storedHash);

// Looks at the kinds of hash the accounts use and makes the stand-in hash
// that unknown and unusable accounts are checked against (once at start;
// again when the shadow file changes).
void zyrPrepareLoginChecks();

// True when the password hashes to the stored hash (any method the system's
// hashing function knows, with the whole stored hash as its setting). The
// comparison takes the same time wherever the two differ.
bool isValidPwd(const char* storedHash, const char* password);

// One password login, checked beside the service loop. The texts are
// wiped when the check goes.
struct ZYRLoginCheck {
    std::string name;
    std::string password;
    // The hash checked against: the account's, or the stand-in.
    std::string stored;
    bool usable = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::chrono::steady_clock::time_point start;
    // The time the check is held to, from start.
    std::chrono::nanoseconds hold{0};
    // Filled by the hashing.
    bool valid = false;
    std::chrono::nanoseconds took{0};

    ZYRLoginCheck() = default;
    ZYRLoginCheck(const ZYRLoginCheck&) = delete;
    ZYRLoginCheck& operator=(const ZYRLoginCheck&) = delete;
    ~ZYRLoginCheck();
};

// Makes the check of a request's user record ready (the record stays as it
// came); false when the record holds no password or cannot be converted.
bool zyrPrepareLoginCheck(const zyr_user& record, ZYRLoginCheck& check);
// Hashes the password of a ready check; safe to run beside the loop.
void zyrHashLoginCheck(ZYRLoginCheck& check);
// In the loop, once the hashing has ended: takes note of its time.
void zyrEndLoginCheck(const ZYRLoginCheck& check);
// The verdict that the next password check of authClient takes, when it is
// of the same name and password, instead of hashing; null: none.
void zyrUseLoginVerdict(const ZYRLoginCheck* check);

// The daemon's effective identity before a switch.
struct ZYRSavedIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// Takes the user's effective group, supplementary groups (as a login would
// have them) and effective user; 0, or -1 with the old identity back.
int switchUser(uid_t uid, gid_t gid, ZYRSavedIdentity& saved);
// Puts the saved effective user, group and group list back; 0 or -1. A
// failure is remembered: the daemon must not go on serving (see
// zyrIdentityLost).
int restoreUser(const ZYRSavedIdentity& saved);
// True once the daemon could not get its own identity back.
bool zyrIdentityLost();

// Undoes the password scrambling and converts user name and password of
// the record in place to local strings; false when a conversion fails.
bool zyrDecodeUser(zyr_user& user);
// The local string of a converted field; null for an absent one.
const char* zyrFieldText(const char* bytes, u_int length);
// Overwrites the converted password of the record.
void zyrWipePassword(zyr_user& user);

// Converts a request's name and user record in place; false when a
// conversion fails.
bool zyrDecodeRequest(char*& name, u_int nameLength, zyr_user& user);
// Authenticates the caller of a decoded request and wipes its password;
// a refusal is traced after the given indent.
bool zyrAdmitCaller(svc_req* request, zyr_user& user, const char* indent, uid_t* uid, gid_t* gid);

#endif
