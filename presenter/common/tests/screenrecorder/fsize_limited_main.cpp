// Runs a program as on a disk that fills up: its files cannot grow beyond
// $FSIZE_LIMIT_BYTES (writes past it fail with "File too large" instead of
// stopping the program), while its error output, the recorder's log, is
// passed on through this process, which has no such limit.
//   fsize_limited <arguments of the program>   (program: $FSIZE_LIMIT_PROGRAM, else ffmpeg)
// Standard input is the program's own; SIGTERM and SIGINT are passed on;
// the exit status is the program's.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t child = -1;

void passOn(int signal)
{
    if (child > 0)
        ::kill(child, signal);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *limitText = std::getenv("FSIZE_LIMIT_BYTES");
    const char *program = std::getenv("FSIZE_LIMIT_PROGRAM");
    if (!program || !*program)
        program = "ffmpeg";
    if (!limitText) {
        std::fputs("fsize_limited: FSIZE_LIMIT_BYTES is not set\n", stderr);
        return 125;
    }
    int errors[2];
    if (pipe(errors) != 0)
        return 125;
    child = fork();
    if (child < 0)
        return 125;
    if (child == 0) {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t(std::strtoull(limitText, nullptr, 10));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
        std::signal(SIGXFSZ, SIG_IGN);  // kept across exec: the write fails instead
        dup2(errors[1], 2);
        close(errors[0]);
        close(errors[1]);
        std::vector<char *> args{const_cast<char *>(program)};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp(program, args.data());
        _exit(127);
    }
    close(errors[1]);
    struct sigaction forward {};
    forward.sa_handler = passOn;
    sigaction(SIGTERM, &forward, nullptr);
    sigaction(SIGINT, &forward, nullptr);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(errors[0], buffer, sizeof buffer);
        if (n > 0) {
            (void)!write(2, buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    const int signal = WTERMSIG(status);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    return 128 + signal;
}
