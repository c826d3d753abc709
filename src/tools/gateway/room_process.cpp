/*
 * Spawns a child whose standard output feeds a pipe, then lets the owner poll the output and the
 * exit separately. The two are independent: lines written before the child ended can still be read
 * after its exit was collected. An object serves one child, because the exit state and the partial
 * line are not reset by a new start.
 */
#include "tools/gateway/room_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tarvik {

// The wait blocks, but only after SIGKILL, which a process cannot catch or ignore; it keeps the
// child from staying a zombie.
RoomProcess::~RoomProcess() {
    if (running()) {
        kill();
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    _close_pipe();
}

bool RoomProcess::start(const std::string& program, const std::vector<std::string>& args,
                        std::string* error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 does not carry close-on-exec, so it survives into the program
    // while the pipe's original ends do not.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // The gateway's own sockets (its listener, the players' connections) must not live on in
    // a room: a forwarded connection has to close when the gateway closes it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The result is the error number itself; errno is not used. The program is taken as a path,
    // without a PATH search.
    const int result = posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the pipe would never report end of file.
    close(fds[1]);
    if (result != 0) {
        close(fds[0]);
        _pid = -1;
        if (error) *error = program + ": " + std::strerror(result);
        return false;
    }
    _stdout_fd = fds[0];
    fcntl(_stdout_fd, F_SETFL, fcntl(_stdout_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

std::vector<std::string> RoomProcess::read_lines() {
    std::vector<std::string> lines;
    char buffer[4096];
    while (_stdout_fd >= 0) {
        const ssize_t got = read(_stdout_fd, buffer, sizeof buffer);
        if (got > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') {
                    if (!_partial.empty() && _partial.back() == '\r') _partial.pop_back();
                    lines.push_back(std::move(_partial));
                    // A moved-from string has unspecified content, so it is cleared before the
                    // next line. An unfinished line stays here until a later call completes it.
                    _partial.clear();
                } else if (_partial.size() < MAX_LINE_BYTES) {
                    _partial += buffer[i];
                }
            }
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) break;
        _close_pipe();  // end of file: the child closed its output
    }
    return lines;
}

bool RoomProcess::poll_exit() {
    if (_pid <= 0 || _exited) return _exited;
    int status = 0;
    const pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == _pid) {
        _exited = true;
        // A child ended by SIGKILL (9) reports 137, one ended by SIGTERM (15) reports 143.
        _exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (done < 0 && errno == ECHILD) {
        // There is no such child left to collect, so its status is unknown and the exit code stays
        // -1.
        _exited = true;
    }
    return _exited;
}

// Only sends the signal: running() stays true until poll_exit() has collected the child.
void RoomProcess::terminate() {
    if (running()) ::kill(_pid, SIGTERM);
}

void RoomProcess::kill() {
    if (running()) ::kill(_pid, SIGKILL);
}

void RoomProcess::_close_pipe() {
    if (_stdout_fd >= 0) close(_stdout_fd);
    _stdout_fd = -1;
}

}  // namespace tarvik
