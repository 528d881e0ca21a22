#pragma once
// Runs the calling thread's file accesses as another user (setfsuid/setfsgid: this thread
// alone, and only its file-system checks) for as long as it lives; tests run as root and
// judge rights as a user would meet them. Supplementary groups stay the process's.

#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

class FileSystemUser {
  public:
    explicit FileSystemUser(uid_t user = kNobody, gid_t group = kNogroup)
        : group_(static_cast<gid_t>(::setfsgid(group))),
          user_(static_cast<uid_t>(::setfsuid(user))) {}
    ~FileSystemUser() {
        ::setfsuid(user_);
        ::setfsgid(group_);
    }
    FileSystemUser(const FileSystemUser&) = delete;
    FileSystemUser& operator=(const FileSystemUser&) = delete;

  private:
    gid_t group_;
    uid_t user_;
};

}  // namespace testsupport
