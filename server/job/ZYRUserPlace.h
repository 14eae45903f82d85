// The place of a user's own under a directory of the daemon's environment.
//
// ZYR_MNB_DIR and ZYR_RES_DIR in the daemon's environment name the
// directories under which every user of the daemon has one of their own,
// named after the user (their mining bases go into its zyrmnb/, their
// results into its zyrres/); unset, the user's home directory is the place.
// The daemon makes a missing place for the user (mode 0700, the user's);
// one that exists must be a directory of the user's, not a link.
#ifndef ZYR_SERVER_JOB_ZYRUSERPLACE_H
#define ZYR_SERVER_JOB_ZYRUSERPLACE_H

#include <string>
#include <sys/types.h>

// The user's place for the variable (ZYR_MNB_DIR or ZYR_RES_DIR); empty
// with reason set when it cannot be had. ofAnother, when given, tells
// whether it cannot be had because something of another user's is in its
// path's place (the path is then in place).
std::string zyrUserPlace(const char* variable, uid_t uid, gid_t gid, std::string& reason,
                         std::string* ofAnother = nullptr);

#endif
