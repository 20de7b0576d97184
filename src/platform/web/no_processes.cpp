// The browser starts no programs: its C library declares posix_spawnp but
// has none, so ProcessRunner hears "not supported" and reports the program
// as not started.

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
