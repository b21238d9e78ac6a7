// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test step in a child process, so that a crash, a hang or a resource
// limit there ends the child and not the test.

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `lauf` in a child process, stopped after `sekunden`: its exit code
// (99 when it threw), or minus the signal that ended it.
inline int imKind(const std::function<int()>& lauf, unsigned sekunden = 60) {
    const pid_t kind = fork();
    if (kind == 0) {
        alarm(sekunden);
        int code = 99;
        try {
            code = lauf();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
