// For the test programs, which run under node on the host's own file system (-sNODERAWFS). There the
// runtime's dup() and dup2() open the descriptor's path again: a standard stream has no path, so dup(2)
// fails, and dup2() closes its target before it fails, leaving the target closed for good. A captured
// terminal (the tests' stderr capture) needs both. These make the new descriptor share the host's, as
// POSIX does (one offset for both), and a shared host descriptor closes with its last user.
mergeInto(LibraryManager.library, {
  // Host descriptor -> {users, position} for the descriptors shared since a dup.
  $brisavelSharedDescriptors: {},

  $brisavelShareStream__deps: ['$FS', '$brisavelSharedDescriptors'],
  $brisavelShareStream: function(old, fd) {
    var copy = Object.assign({}, old);
    copy.fd = fd;
    if (!old.stream_ops) {
      var shared = brisavelSharedDescriptors[old.nfd];
      if (!shared) {
        shared = brisavelSharedDescriptors[old.nfd] = {users: 1, position: old.position};
        Object.defineProperty(old, 'position', {
          get: function() { return shared.position; },
          set: function(value) { shared.position = value; },
          enumerable: true, configurable: true
        });
      }
      ++shared.users;
      Object.defineProperty(copy, 'position', {
        get: function() { return shared.position; },
        set: function(value) { shared.position = value; },
        enumerable: true, configurable: true
      });
    }
    FS.streams[fd] = copy;
    return fd;
  },

  $brisavelCloseStream__deps: ['$FS', '$brisavelSharedDescriptors'],
  $brisavelCloseStream: function(stream) {
    var shared = stream.stream_ops ? null : brisavelSharedDescriptors[stream.nfd];
    if (shared && --shared.users > 0) {
      FS.closeStream(stream.fd);
      return;
    }
    if (shared) delete brisavelSharedDescriptors[stream.nfd];
    FS.close(stream);
  },

  __syscall_dup__deps: ['$FS', '$SYSCALLS', '$brisavelShareStream'],
  __syscall_dup: function(fd) {
    try {
      return brisavelShareStream(SYSCALLS.getStreamFromFD(fd), FS.nextfd());
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  __syscall_dup3__deps: ['$FS', '$SYSCALLS', '$brisavelShareStream', '$brisavelCloseStream'],
  __syscall_dup3: function(fd, target, flags) {
    try {
      var old = SYSCALLS.getStreamFromFD(fd);
      if (old.fd === target) return -{{{ cDefine('EINVAL') }}};
      var previous = FS.getStream(target);
      if (previous) brisavelCloseStream(previous);
      return brisavelShareStream(old, target);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  fd_close__deps: ['$FS', '$SYSCALLS', '$brisavelCloseStream'],
  fd_close__sig: 'ii',
  fd_close: function(fd) {
    try {
      brisavelCloseStream(SYSCALLS.getStreamFromFD(fd));
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
