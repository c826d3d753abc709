// RoomProcess: one room server child of the gateway. Started from an argument vector (no
// shell), its standard output comes back through a pipe that the gateway reads without
// blocking, line by line; its exit is collected without blocking too.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvik {

class RoomProcess {
public:
    /// A line longer than this is cut there: a child cannot grow the gateway's buffer.
    static constexpr size_t MAX_LINE_BYTES = 4096;

    RoomProcess() = default;
    RoomProcess(const RoomProcess&) = delete;
    RoomProcess& operator=(const RoomProcess&) = delete;
    /// Kills a child still running and collects it.
    ~RoomProcess();

    /// Runs `program` with `args` (argv[1..]). False with the reason in `error`.
    bool start(const std::string& program, const std::vector<std::string>& args,
               std::string* error);
    /// The complete lines the child wrote since the last call, without their newline.
    std::vector<std::string> read_lines();
    /// Collects the child's exit without waiting; true once it has ended.
    bool poll_exit();
    bool running() const { return _pid > 0 && !_exited; }
    bool exited() const { return _exited; }
    /// The exit code, or 128 + the signal that ended it.
    int exit_code() const { return _exit_code; }
    pid_t pid() const { return _pid; }

    /// SIGTERM: the room tells its players and ends by itself.
    void terminate();
    /// SIGKILL, for a child that did not end after terminate().
    void kill();

private:
    void _close_pipe();

    pid_t _pid = -1;
    int _stdout_fd = -1;
    bool _exited = false;
    int _exit_code = -1;
    std::string _partial;
};

}  // namespace tarvik
