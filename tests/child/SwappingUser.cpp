// Plays another local user who can write into the folder an output goes to:
// "SwappingUser <folder> <victim> <decoy folder>". Run as root, it first
// becomes the user nobody. Every time an output's temporary appears in the
// folder, it moves it aside and puts a symbolic link in its place: to the
// victim file where the temporary is a file, to the decoy folder (which
// links the target's name to the victim) where it is a folder. Prints
// "ready" once it watches, then one line per swap, until it is terminated.
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
const std::string TemporarySuffix = ".tomekeep-tmp";

bool IsTemporary(const std::string& name)
{
    return name.size() > TemporarySuffix.size()
           && name.compare(name.size() - TemporarySuffix.size(), TemporarySuffix.size(), TemporarySuffix) == 0;
}

void Swap(const std::string& folder, const std::string& name, const char* victim, const char* decoy)
{
    const std::string path = folder + '/' + name;
    const std::string aside = path + ".moved";
    struct stat status
    {
    };
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode) || ::rename(path.c_str(), aside.c_str()) != 0)
        return;
    if (::symlink(S_ISDIR(status.st_mode) ? decoy : victim, path.c_str()) == 0)
        std::printf("swapped %s\n", name.c_str());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    if (::geteuid() == 0
        && (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0
            || ::setresuid(Nobody, Nobody, Nobody) != 0))
        return 3;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, argv[1], IN_CREATE) < 0)
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    alignas(inotify_event) char events[8192];
    while (true) {
        const ssize_t length = ::read(watch, events, sizeof events);
        if (length <= 0)
            return 5;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + offset);
            if (event->len > 0 && IsTemporary(event->name))
                Swap(argv[1], event->name, argv[2], argv[3]);
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}
