// Spawn attributes shared by every program this layer starts: a child begins with no signal blocked and
// the default actions, whatever this process (its console control thread, for one) has blocked or caught.
#pragma once

#include <csignal>
#include <spawn.h>

namespace Platform {

struct SpawnAttributes {
    posix_spawnattr_t attributes;
    int error = ::posix_spawnattr_init(&attributes);
    bool initialised = error == 0;
    SpawnAttributes() {
        if (error != 0)
            return;
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE, SIGCHLD})
            sigaddset(&defaults, signal);
        error = ::posix_spawnattr_setsigmask(&attributes, &none);
        if (error == 0)
            error = ::posix_spawnattr_setsigdefault(&attributes, &defaults);
        if (error == 0)
            error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() {
        if (initialised)
            ::posix_spawnattr_destroy(&attributes);
    }
};

} // namespace Platform
