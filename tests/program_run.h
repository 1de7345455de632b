#pragma once
// Starts a built program of the game with arguments, waits for it with a time limit and
// keeps what it wrote, for tests that judge a program by its exit and its messages: a
// crash shows as a signal, a hang as a run stopped at the limit.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Velmora::Testing {

struct ProgramRun {
    int exitCode = -1;   // when it exited
    int signal = 0;      // when a signal ended it (a crash, or our kill after a hang)
    bool hung = false;   // still running at the limit, so it was killed
    std::string out, err;

    bool Exited() const { return !hung && signal == 0; }
    // One line for a failure message: how it ended and what it said.
    std::string Describe() const {
        std::string how = hung ? "hung and was killed"
                               : signal ? "died of signal " + std::to_string(signal)
                                        : "exited with " + std::to_string(exitCode);
        return how + "\n--- stderr ---\n" + err.substr(0, 4000) + "\n--- stdout ---\n" + out.substr(0, 2000);
    }
};

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `program` with `args` (and `env` entries NAME=VALUE added to ours) in the folder
// `scratch`, whose files "stdout.txt" and "stderr.txt" take its output.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& scratch, double limitSeconds = 60,
                             const std::vector<std::string>& env = {}) {
    std::filesystem::create_directories(scratch);
    const std::filesystem::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Built before the fork: the child of a threaded test may only exec.
    // Ours come first: a program reads the first of two entries with one name.
    std::vector<std::string> envText = env;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status) && !run.hung) run.signal = WTERMSIG(status);
    run.out = ReadWhole(outFile);
    run.err = ReadWhole(errFile);
    return run;
}

}  // namespace Velmora::Testing
