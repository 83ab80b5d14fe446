#pragma once

namespace velmora::app {

// How a program of velmora meets the signals that end it:
// - SIGINT, SIGTERM and SIGHUP remove the new files of a save or result
//   set in progress, so that no temporary file is left, then end the program
//   as that signal would have (its default action, raised again), so the
//   exit status still names it. A signal that was ignored when the program started (nohup, a
//   background job) stays ignored.
// - SIGPIPE is ignored: a write to a closed pipe fails like any failed write
//   and takes the program's own way out, with its message and status.
// - SIGXFSZ is ignored: a write beyond the file-size limit (ulimit -f) fails
//   with EFBIG and takes the way out of any file that cannot be written; the
//   new file goes and the earlier file stays whole.
void install_signal_handlers();

}  // namespace velmora::app
