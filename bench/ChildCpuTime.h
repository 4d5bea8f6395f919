// The CPU time of a program run as a child process, the way a teacher starts the host: the kernel's
// account of the child (user and system time from wait4), so that the loader's relocations and the
// kernel's mapping of the libraries count, not only the program's own code.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// This process's environment with the given variables set (or replaced), for a child.
inline std::vector<std::string> environmentWith(const std::map<std::string, std::string>& variables)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!variables.count(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    for (const auto& [name, value] : variables)
        environment.push_back(name + '=' + value);
    return environment;
}

// Runs program with its arguments, standard input, output and error on /dev/null, and returns the
// user and system CPU time it took in milliseconds; throws when it cannot start or ends other than
// with exit code 0 (a figure of a failed run would time the failure).
inline double childCpuMilliseconds(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (const int descriptor : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, descriptor, "/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (started != 0)
        throw std::runtime_error("Cannot start " + program + ": " + std::strerror(started));

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("Cannot wait for " + program + ": " + std::strerror(errno));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " " + (arguments.empty() ? std::string() : arguments.front()) +
                                 " did not end with exit code 0");
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

} // namespace bench
